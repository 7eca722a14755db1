#pragma once

#include <memory>
#include <string>

namespace tarnwick {

class Payment;

// How the session client and the payment screens report to the checkout's root controller.
// Every operation has a do-nothing default, so any receiver answers all three.
// Called on the main thread.
class PaymentCallBack {
public:
    virtual ~PaymentCallBack() = default;

    // The session has started; `payment` now holds the session reply. `error` is always empty.
    virtual void initPaymentCallback(const std::shared_ptr<Payment>& payment, const std::string& error);
    // A screen's outcome: `data` is normally JSON text, `status` a StaticDataModel code.
    virtual void transactionResponse(const std::string& data, const std::string& status);
    // The session could not be opened: `errorJson` is the gateway's refusal as JSON text, or a
    // description of why no usable reply came; `status` is a StaticDataModel code.
    virtual void internalError(const std::string& errorJson, const std::string& status);
};

} // namespace tarnwick
