#pragma once

#include <memory>

namespace tarnwick {

class Payment;
class PayWithTarnwickCallback;

namespace platform {
class ViewController;
}

/**
 * The entry to the checkout.
 *
 * Register your callback once, then for each payment build a Payment and open the checkout over
 * your screens; the outcome arrives later through your callback. Call everything on the main thread.
 *
 * @code
 * tarnwick::PayWithTarnwick::setUp(std::make_shared<MyCallback>());
 * auto payment = std::make_shared<tarnwick::Payment>(customerData);
 * tarnwick::PayWithTarnwick::invokePaymentOptionsView(payment, currentScreen);
 * @endcode
 */
class PayWithTarnwick {
public:
    /// Registers the callback that receives every outcome, replacing an earlier one.
    static void setUp(std::shared_ptr<PayWithTarnwickCallback> kovCallback);
    /// Whether setUp() has been called in this process.
    static bool initiliazed();

    /**
     * Opens the checkout for `paymentObj` in a navigation stack presented full screen.
     *
     * `isFrom` is the screen to open from: a screen that is itself presented presents the checkout;
     * otherwise (a screen in your own navigation stack, or no screen at all) the key window's root
     * controller does, and with no screen given that root is first set to present over full screen.
     * The record is not validated here (see Payment::isValid()). The colours of the checkout's
     * navigation bar (as set through the bar's process-wide appearance) style the checkout's screens.
     * With no window to present over (no key window with a root controller, and `isFrom` not presented)
     * the checkout opens in a window of its own, titled "Pay with Tarnwick"; closing that window asks the
     * checkout's cancel (or back) question first, and it closes after the result has been reported.
     * One checkout at a time: while one is on screen, a further call opens nothing and reports nothing,
     * and a warning line in the library's logging category says so; the checkout on screen goes on.
     */
    static void invokePaymentOptionsView(std::shared_ptr<Payment> paymentObj,
        std::shared_ptr<platform::ViewController> isFrom);

    /// The registered callback, if any.
    static std::shared_ptr<PayWithTarnwickCallback> callBack();
    /// True until the first checkout opens.
    static bool isNavigation();
};

} // namespace tarnwick
