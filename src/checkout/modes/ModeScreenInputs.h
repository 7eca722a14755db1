#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class Payment;
class PaymentCallBack;

// What the mode chooser fills in on the screen of the mode the customer tapped, before its view loads:
// the shared record, where reports go, the amount payable in this mode and the mode's code. Mode screens
// derive from this beside their view controller class.
class ModeScreenInputs {
public:
    virtual ~ModeScreenInputs() = default;

    std::shared_ptr<Payment> payment;
    std::shared_ptr<PaymentCallBack> paymentCallback;
    std::optional<double> payableAmount;
    std::string paymentMode;
    // The chosen cashback coupons, for screens that send them with their payment.
    std::optional<std::vector<std::int64_t>> selectedCoupon;
};

} // namespace tarnwick
