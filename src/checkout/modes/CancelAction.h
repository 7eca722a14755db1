#pragma once

#include <memory>

namespace tarnwick {

class Payment;
class PaymentCallBack;

namespace platform {
    class ViewController;
}

// The cancel button of every payment screen. With cancellation reasons enabled in the session reply, the
// reason screen opens over `screen` and takes over; otherwise the customer confirms in an alert, whose
// "OK" reports {"Error": "user canceled"} with "user_cancelled" to the callback (CancelConfirmation).
class CancelAction {
public:
    static void run(platform::ViewController& screen, const std::shared_ptr<Payment>& payment,
        const std::shared_ptr<PaymentCallBack>& callback);

private:
    static void openReasons(platform::ViewController& screen, const std::shared_ptr<Payment>& payment,
        const std::shared_ptr<PaymentCallBack>& callback);
};

} // namespace tarnwick
