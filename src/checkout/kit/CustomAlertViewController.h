#pragma once

#include "checkout/kit/CustomAlertViewControllerDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tarnwick::platform {
class Button;
class Label;
class View;
}

namespace tarnwick {

// A one-button message screen (scene "CustomAlertViewController"), shown over full screen. The opener
// sets `strMgs`, `delegate` and `successStatus` before presenting it; OK reports `successStatus` to the
// delegate and then dismisses the alert. The delegate is held strongly until the alert goes. Assistive
// technologies read its card as an alert described by the message.
class CustomAlertViewController : public platform::ViewController {
public:
    static inline const std::string sceneIdentifier = "CustomAlertViewController";
    // Registers the scene in the checkout's storyboard.
    static void registerScene();

    // Outlets, connected by the scene.
    std::shared_ptr<platform::Button> btnOkay;
    std::shared_ptr<platform::Label> lblMsg;

    std::string strMgs;
    bool successStatus = false;
    std::shared_ptr<CustomAlertViewControllerDelegate> delegate;

    void loadView() override;
    // Shows `strMgs` (as it is now; later changes do not reach the label) and colours the button.
    void viewDidLoad() override;
    // The OK button's action ("btnOkay:"): nothing without a delegate; otherwise the delegate hears
    // `successStatus`, and once it has finished the alert dismisses itself without animation.
    void btnOkayAction(const void* sender);

private:
    // The card that holds the message and the button.
    std::weak_ptr<platform::View> card_;
};

} // namespace tarnwick
