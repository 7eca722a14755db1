#pragma once

#include <string>

namespace tarnwick {

// Hears the discount dialog: an accepted code with the amount to pay after it, the fee after it and its
// description; four empty texts when the customer removed the applied code.
class DiscountViewControllerDelegate {
public:
    virtual ~DiscountViewControllerDelegate() = default;
    virtual void updateDiscountValue(const std::string& finalAmount, const std::string& appliedCouponCode,
        const std::string& tdrCharge, const std::string& discountDescript)
        = 0;
};

} // namespace tarnwick
