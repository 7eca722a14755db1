#pragma once

#include <memory>

namespace tarnwick {

namespace platform {
    class ViewController;
}

// How a screen opens the next screen of the payment road: only while it is the top of its navigation
// stack and has no push of its own still queued, so a second tap on a mode, a bank or Pay opens nothing
// more and a payment is never submitted twice.
class ScreenHandOff {
public:
    bool isReady(const platform::ViewController& from) const;
    // Pushes `next` on `from`'s navigation controller, animated; nothing when `from` is not ready.
    void push(const platform::ViewController& from, std::shared_ptr<platform::ViewController> next);
    // The same on a later turn of the main queue; `from` stays not ready until then.
    void pushLater(const platform::ViewController& from, std::shared_ptr<platform::ViewController> next);

private:
    std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
};

} // namespace tarnwick
