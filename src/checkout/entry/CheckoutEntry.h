#pragma once

#include <memory>

namespace tarnwick {

class Payment;

namespace platform {
    class ViewController;
}

// How a checkout opens for the host, through PayWithTarnwick and through the C interface alike: a
// checkout's navigation stack, presented full screen over the host's screens, or in a window of its own
// when there is no window to present it over. One checkout at a time.
class CheckoutEntry {
public:
    enum class Place {
        // Over `isFrom` when it is itself presented, else over the key window's root; in a window of
        // its own when neither is there.
        overHostScreens,
        // Always in a window of its own: the host has no screens the checkout can reach.
        windowOfItsOwn,
    };

    // What the window of its own says in its title bar.
    static constexpr const char* windowTitle = "Pay with Tarnwick";

    static void open(std::shared_ptr<Payment> payment, std::shared_ptr<platform::ViewController> isFrom, Place place);
    // True until the first checkout opens.
    static bool isNavigation();
};

} // namespace tarnwick
