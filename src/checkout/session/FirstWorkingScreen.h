#pragma once

#include <memory>

namespace tarnwick {

class Payment;
class PaymentCallBack;

// What the root controller fills in on the first screen it pushes after the session has started (the
// cashback-coupon screen or the mode chooser): the shared record and itself as the reporting interface.
// Those screens derive from this beside their view controller class.
class FirstWorkingScreen {
public:
    virtual ~FirstWorkingScreen() = default;

    std::shared_ptr<Payment> payment;
    std::shared_ptr<PaymentCallBack> kovCallBack;
};

} // namespace tarnwick
