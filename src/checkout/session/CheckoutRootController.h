#pragma once

#include "checkout/kit/CheckoutViewController.h"

#include <memory>

namespace tarnwick {

class Payment;
class PayWithTarnwickCallback;

// The checkout's first screen as the host entry sees it: the scene "KovViewController" of the
// checkout's storyboard is of a class derived from this one, and gets the record and the host's
// callback before its view loads.
class CheckoutRootController : public CheckoutViewController {
public:
    std::shared_ptr<Payment> payment;
    std::shared_ptr<PayWithTarnwickCallback> kovCallBack;
};

} // namespace tarnwick
