#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ControlState.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <optional>
#include <string>

namespace tarnwick::platform {

enum class ButtonType { custom, system };

// A control with an image and a title, side by side and centred, each chosen for the current state
// (disabled, highlighted, selected, normal in that order of precedence; a state without its own value
// shows the normal one). Template images take the tint colour.
class Button : public Control {
public:
    explicit Button(Rect frame = {}, ButtonType type = ButtonType::custom);

    void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal);
    std::optional<std::string> title(ControlState state) const;
    void setTitleColor(std::optional<Color> color, ControlState state = ControlState::normal);
    std::optional<Color> titleColor(ControlState state) const;
    void setImage(std::optional<Image> image, ControlState state = ControlState::normal);
    std::optional<Image> image(ControlState state) const;

    ControlState state() const;
    std::optional<std::string> currentTitle() const { return title(state()); }
    std::optional<Image> currentImage() const { return image(state()); }

    Color tintColor() const { return tintColor_; }
    void setTintColor(Color color);
    ButtonType buttonType() const { return type_; }

    // The label and image view the button shows (font, alignment, content mode are theirs to set).
    Label& titleLabel() const { return *titleLabel_; }
    ImageView& imageView() const { return *imageView_; }

    void layoutSubviews() override;

protected:
    void stateDidChange() override;
    // The title it shows, or else what its image means.
    std::string defaultAccessibilityLabel() const override;
    // A button also while it is disabled (a disabled button, not a panel).
    AccessibilityRole defaultAccessibilityRole() const override { return AccessibilityRole::button; }

private:
    template <class T> static std::optional<T> forState(const std::map<ControlState, T>& values, ControlState state);
    // Keeps `value` for `state`, or forgets it so that the state falls back to normal; then redraws.
    template <class T> void setForState(std::map<ControlState, T>& values, std::optional<T> value, ControlState state);
    void refresh();

    ButtonType type_;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color> titleColors_;
    std::map<ControlState, Image> images_;
    Color tintColor_ = Color::systemBlue();
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
};

} // namespace tarnwick::platform
