#pragma once

#include "checkout/host/setBodyContent.h"

#include <memory>
#include <string>

namespace tarnwick {

class Payment;
class PaymentCallBack;
class UserCancelCallBack;

namespace platform {
struct HttpResponse;
}

// The checkout's session client: opens the session with the gateway and keeps its reply in the
// shared record, and sends the cancellation notice. Create it with std::make_shared; each post keeps
// it alive until its reply is handled. The callbacks are held weakly: a reply that arrives after
// its receiver is gone is dropped.
class Request : public std::enable_shared_from_this<Request> {
public:
    Request(std::shared_ptr<Payment> payment, std::weak_ptr<PaymentCallBack> paymentCallBack);

    // Posts the session start and returns; later, on the main queue, exactly one of
    // initPaymentCallback() or internalError() reaches the callback.
    void initPayment();
    // Posts the cancellation notice and returns; later, on the main queue, one userCancelCallback().
    void cancelPayment(std::weak_ptr<UserCancelCallBack> callBack, const std::string& status,
        const std::string& cancellationReason);

    std::shared_ptr<Payment> payment() const { return payment_; }
    void setPayment(std::shared_ptr<Payment> payment) { payment_ = std::move(payment); }
    std::weak_ptr<PaymentCallBack> paymentCallBack() const { return paymentCallBack_; }
    void setPaymentCallBack(std::weak_ptr<PaymentCallBack> callBack) { paymentCallBack_ = std::move(callBack); }

    // The session start form of a record: its 30 fields in a fixed order; the salt is not among them.
    static FormParameters sessionStartForm(const Payment& payment);
    static FormParameters cancelForm(const Payment& payment, const std::string& status,
        const std::string& cancellationReason);

private:
    void handleSessionReply(const platform::HttpResponse& response);
    static void handleCancelReply(const platform::HttpResponse& response, UserCancelCallBack& callBack,
        const std::string& status);

    std::shared_ptr<Payment> payment_;
    std::weak_ptr<PaymentCallBack> paymentCallBack_;
};

} // namespace tarnwick
