#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tarnwick {

namespace platform {
    class BarButtonItem;
    class Button;
    class Control;
}

class Spinner;

// Tells the customer that the checkout session has run out. Its button asks the root controller, through
// the "SessionExpiry" notification sent as its checkout's root (so that no other checkout hears it), to
// report the expiry and close the checkout. Taken off the stack any other way, it asks for the same
// report, then closes the checkout.
class sessionExpireView : public platform::ViewController {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    virtual void backBtnAction(platform::BarButtonItem& sender);
    virtual void btnBack(platform::Control& sender);
    // The checkout waits for its payment's outcome before it reports the expiry: the loading box says
    // `text`, and "Go back", which could do nothing until then, goes.
    void showWait(const std::string& text);

    std::weak_ptr<platform::Button> brnBack;

private:
    std::shared_ptr<Spinner> waitSpinner_;
    // The root controller of this screen's checkout, the sender of its expiry; nothing off a stack.
    std::weak_ptr<const void> checkoutRoot() const;
    static void postSessionExpiry(const std::weak_ptr<const void>& root);
};

} // namespace tarnwick
