#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace tarnwick {

namespace platform {
    class BarButtonItem;
    class Button;
    class Control;
}

// Tells the customer that the checkout session has run out. Its button asks the root controller, through
// the "SessionExpiry" notification, to report the expiry and close the checkout. Taken off the stack any
// other way, it asks for the same report, then closes the checkout.
class sessionExpireView : public platform::ViewController {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    virtual void backBtnAction(platform::BarButtonItem& sender);
    virtual void btnBack(platform::Control& sender);

    std::weak_ptr<platform::Button> brnBack;

private:
    static void postSessionExpiry();
};

} // namespace tarnwick
