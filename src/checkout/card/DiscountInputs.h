#pragma once

#include "checkout/card/DiscountViewControllerDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

class Payment;

// What a card screen fills in on the single-code discount screen before presenting it: the payment
// option the gateway prices, the card's first six digits, where the result goes (held strongly), and the
// code already applied with its texts, so that the screen can show it.
class DiscountInputs {
public:
    virtual ~DiscountInputs() = default;

    std::string paymentoption;
    std::optional<std::string> accessKey;
    std::shared_ptr<Payment> payment;
    std::string bin_number;
    std::shared_ptr<DiscountViewControllerDelegate> delegate;
    std::optional<double> payableAmount;
    std::string discountCode;
    std::optional<std::string> tdrCharge;
    std::optional<std::string> discountDescript;
    std::optional<std::string> discountedAmountAfterDiscount;
};

} // namespace tarnwick
