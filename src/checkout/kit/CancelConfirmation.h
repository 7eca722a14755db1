#pragma once

#include <memory>
#include <string>

namespace tarnwick {

class PaymentCallBack;

namespace platform {
    class ViewController;
}

// The question before a payment is given up, presented from `screen`: an alert with the question as its
// title and an empty message, "OK" (which reports to the callback, when there is one) and "Cancel"
// (which does nothing).
class CancelConfirmation {
public:
    static inline const std::string cancelledData = R"({"Error": "user canceled"})";

    // "Do you really want to cancel the transaction?"; "OK" reports {"Error": "user canceled"} with
    // "user_cancelled".
    static void ask(platform::ViewController& screen, const std::shared_ptr<PaymentCallBack>& callback);
    // The question `title`; "OK" reports `data` with `status`.
    static void confirm(platform::ViewController& screen, const std::string& title,
        const std::shared_ptr<PaymentCallBack>& callback, const std::string& data, const std::string& status);
};

} // namespace tarnwick
