#pragma once

#include <memory>

namespace tarnwick {

namespace platform {
    class NavigationController;
    class ViewController;
}

// Closes a checkout: the checkout's own navigation controller is dismissed by the screen that presented
// it, so the host's screens stay as they were. Nothing happens when the checkout is not (or no longer)
// presented, so closing twice is harmless.
class CheckoutClosing {
public:
    static void dismissCheckout(const std::shared_ptr<platform::NavigationController>& checkout, bool animated);
    // The checkout that `screen` is on.
    static void dismissCheckout(const platform::ViewController& screen, bool animated);
};

} // namespace tarnwick
