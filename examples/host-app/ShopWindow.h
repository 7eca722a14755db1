#pragma once

#include "DemoPayment.h"
#include "platform/foundation/Json.h"

#include <memory>
#include <string>

namespace tarnwick {
class Payment;
namespace platform {
    class Window;
}
}

namespace tarnwick::demo {

class HostScreen;

// The merchant's window: its title names the shop and the order; it shows the merchant's screen, opens a
// checkout with a fresh payment record at every Pay, and tells each result in words.
class ShopWindow {
public:
    static constexpr const char* shopName = "Sample Book Store";

    explicit ShopWindow(DemoPayment order);
    ShopWindow(const ShopWindow&) = delete;
    ShopWindow& operator=(const ShopWindow&) = delete;

    // Shows the window on the screen (the key window).
    void show();
    // Opens a checkout of the order with a new record.
    void pay();
    // Tells a checkout's result (the host callback's dictionary) on the merchant's screen.
    void showResult(const platform::Json& result);

    const std::shared_ptr<platform::Window>& window() const { return window_; }
    const std::shared_ptr<HostScreen>& screen() const { return screen_; }
    // The record of the latest checkout, if any.
    const std::shared_ptr<Payment>& payment() const { return payment_; }

private:
    DemoPayment order_;
    std::shared_ptr<HostScreen> screen_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<Payment> payment_;
};

} // namespace tarnwick::demo
