#pragma once

#include "checkout/modes/BadgedPaymentScreen.h"
#include "platform/ui/TextFieldDelegate.h"

#include <memory>
#include <string>

namespace tarnwick {

class TextField;

namespace platform {
    class Label;
}

// The UPI mode's screen (scene "UPIView"): the customer types a UPI address; Pay checks that it holds an "@"
// with something on both sides and presents the collect screen over this one with the address as typed. The
// screen wears the saved-card, UPI and wallet chrome. Its discount button stays hidden: it would open the
// discount dialog with no payment context.
class UPIView : public BadgedPaymentScreen, public platform::TextFieldDelegate {
public:
    static inline const std::string sceneIdentifier = "UPIView";

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void btnPayAction(const void* sender) override;
    // Any edit clears the error line.
    bool shouldChangeCharactersIn(platform::TextField& field, platform::TextRange range, const std::string& replacement) override;
    // Return only closes the keyboard.
    bool textFieldShouldReturn(platform::TextField& field) override;
    // An address can only be typed: no copy, cut or paste; a thin grey border and a little padding.
    void SetBorderToTextFields();

    std::weak_ptr<TextField> txtUPIAdd;
    std::shared_ptr<platform::Label> lblErrorText;

private:
    std::shared_ptr<UPIView> self();
};

} // namespace tarnwick
