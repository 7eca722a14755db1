#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <optional>

namespace tarnwick {

// A tick box: each tap flips `isChecked`, and the normal-state image shows the state. Assistive
// technologies read it as a check box, checked as `isChecked` says, named by its words (its title, or the
// label that its screen attaches beside it).
// A box from a scene is woken by `awakeFromNib` after the scene attached its own actions, so those run
// before the box's flip and read the state as it was before the tap.
class CheckBox : public platform::Button {
public:
    explicit CheckBox(platform::Rect frame = {});

    const std::optional<platform::Image> checkedImage;
    const std::optional<platform::Image> uncheckedImage;

    bool isChecked() const { return isChecked_; }
    // Every assignment sets the normal-state image, also one that keeps the value.
    void setIsChecked(bool checked);

    // The box's own tap action ("buttonClickedWithSender:"): flips the state when `sender` is this box.
    void buttonClicked(const platform::Button* sender);

    // Run by the scene once the box is built and connected: attaches the tap action, shows unchecked.
    void awakeFromNib();

private:
    bool isChecked_ = false;
};

} // namespace tarnwick
