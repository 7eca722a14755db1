#pragma once

#include <string>

namespace tarnwick {

// How the single-code discount screen reports a code: the amount to pay, the code, the convenience fee
// and the offer's description as texts; four empty texts when the customer removed the code.
class DiscountViewControllerDelegate {
public:
    virtual ~DiscountViewControllerDelegate() = default;
    virtual void updateDiscountValue(const std::string& finalAmount, const std::string& appliedCouponCode,
        const std::string& tdrCharge, const std::string& discountDescript)
        = 0;
};

} // namespace tarnwick
