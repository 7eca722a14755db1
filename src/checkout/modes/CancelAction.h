#pragma once

#include <memory>
#include <string>

namespace tarnwick {

class Payment;
class PaymentCallBack;

namespace platform {
    class ViewController;
}

// The cancel button of every payment screen. With cancellation reasons enabled in the session reply, the
// reason screen opens over `screen` and takes over; otherwise the customer confirms in an alert, whose
// "OK" reports {"Error": "user canceled"} with "user_cancelled" to the callback.
class CancelAction {
public:
    static inline const std::string cancelledData = R"({"Error": "user canceled"})";

    static void run(platform::ViewController& screen, const std::shared_ptr<Payment>& payment,
        const std::shared_ptr<PaymentCallBack>& callback);
    // An alert titled `title` with an empty message, "OK" (which reports `data` with `status` to the
    // callback, when there is one) and "Cancel" (which does nothing), presented from `screen`.
    static void confirm(platform::ViewController& screen, const std::string& title,
        const std::shared_ptr<PaymentCallBack>& callback, const std::string& data, const std::string& status);

private:
    static void openReasons(platform::ViewController& screen, const std::shared_ptr<Payment>& payment,
        const std::shared_ptr<PaymentCallBack>& callback);
};

} // namespace tarnwick
