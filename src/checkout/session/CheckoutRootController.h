#pragma once

#include "checkout/kit/CheckoutViewController.h"
#include "checkout/session/PaymentFollows.h"

#include <memory>

namespace tarnwick {

class Payment;
class PayWithTarnwickCallback;

// The checkout's first screen as the host entry sees it: the scene "KovViewController" of the
// checkout's storyboard is of a class derived from this one, and gets the record and the host's
// callback before its view loads. It owns the follows of the checkout's payment, and keeps the checkout
// up until the host has its one result.
class CheckoutRootController : public CheckoutViewController {
public:
    // How far the checkout has come towards its one result.
    enum class Ending {
        // No report has ended it yet.
        open,
        // An ending waits, its wait shown, for the payment's follows to settle.
        settling,
        // The gateway is being told of a cancellation; its answer gives the result.
        cancelling,
        // The host has heard the result, or hears it as the checkout closes.
        reported,
    };

    // The follows of the checkout on `checkout`, the navigation stack whose root this is; nothing otherwise.
    static std::shared_ptr<PaymentFollows> followsOf(const std::shared_ptr<platform::NavigationController>& checkout);

    std::shared_ptr<Payment> payment;
    std::shared_ptr<PayWithTarnwickCallback> kovCallBack;
    const std::shared_ptr<PaymentFollows> paymentFollows = std::make_shared<PaymentFollows>();

    Ending ending() const { return ending_; }
    // An ending is under way whose result the host has not heard yet: the checkout stays up until then.
    bool awaitsResult() const { return ending_ == Ending::settling || ending_ == Ending::cancelling; }

protected:
    Ending ending_ = Ending::open;
};

} // namespace tarnwick
