#pragma once

#include "checkout/kit/CheckoutViewController.h"
#include "checkout/session/PaymentFollows.h"

#include <memory>

namespace tarnwick {

class Payment;
class PayWithTarnwickCallback;

// The checkout's first screen as the host entry sees it: the scene "KovViewController" of the
// checkout's storyboard is of a class derived from this one, and gets the record and the host's
// callback before its view loads. It owns the follows of the checkout's payment.
class CheckoutRootController : public CheckoutViewController {
public:
    // The follows of the checkout on `checkout`, the navigation stack whose root this is; nothing otherwise.
    static std::shared_ptr<PaymentFollows> followsOf(const std::shared_ptr<platform::NavigationController>& checkout);

    std::shared_ptr<Payment> payment;
    std::shared_ptr<PayWithTarnwickCallback> kovCallBack;
    const std::shared_ptr<PaymentFollows> paymentFollows = std::make_shared<PaymentFollows>();
};

} // namespace tarnwick
