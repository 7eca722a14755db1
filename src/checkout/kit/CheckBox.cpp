/*
 * Keeps a tick box's state, picture and accessibility state in step: taps and direct assignments
 * both go through setIsChecked().
 */
#include "checkout/kit/CheckBox.h"

namespace tarnwick {

CheckBox::CheckBox(platform::Rect frame)
    : platform::Button(frame)
    , checkedImage(platform::Image::named("checkbox_check"))
    , uncheckedImage(platform::Image::named("checkbox_uncheck"))
{
    setAccessibilityRole(platform::AccessibilityRole::checkBox);
}

void CheckBox::setIsChecked(bool checked)
{
    isChecked_ = checked;
    setAccessibilityChecked(checked);
    setImage(isChecked_ ? checkedImage : uncheckedImage, platform::ControlState::normal);
}

void CheckBox::buttonClicked(const platform::Button* sender)
{
    // A call on behalf of another button, or with a null sender, changes nothing.
    if (sender == this)
        setIsChecked(!isChecked_);
}

void CheckBox::awakeFromNib()
{
    // Needs a box already owned by a shared_ptr, which is why this can't be done in the
    // constructor.
    auto self = std::static_pointer_cast<CheckBox>(shared_from_this());
    addTarget(self, [](CheckBox* box, platform::Control& sender) {
        box->buttonClicked(dynamic_cast<const platform::Button*>(&sender));
    }, "buttonClickedWithSender:");
    // Also gives the box its first picture, which the constructor doesn't set.
    setIsChecked(false);
}

} // namespace tarnwick
