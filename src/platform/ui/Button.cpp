/*
 * Keeps titles, colours and images by control state and copies those of the current state into one
 * label and one image view. Setters and state changes go through refresh(), which picks the values
 * and then lays out both subviews at once, without waiting for a layout pass. Lookups fall back to
 * the normal state's value, so code that must know whether a state has its own value has to look
 * in the map itself.
 */
#include "platform/ui/Button.h"

namespace tarnwick::platform {

namespace {
    constexpr double imageTitleGap = 4;
}

Button::Button(Rect frame, ButtonType type)
    : Control(frame)
    , type_(type)
    , titleLabel_(std::make_shared<Label>())
    , imageView_(std::make_shared<ImageView>())
{
    titleLabel_->setFont(Font::systemFont(type == ButtonType::system ? 15 : 18));
    titleLabel_->setTextAlignment(TextAlignment::center);
    imageView_->setContentMode(ContentMode::center);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Needs both subviews to exist. The virtual layout call made from here runs this class's
    // version even when a derived button is being built.
    refresh();
}

template <class T> std::optional<T> Button::forState(const std::map<ControlState, T>& values, ControlState state)
{
    if (auto found = values.find(state); found != values.end())
        return found->second;
    if (auto normal = values.find(ControlState::normal); normal != values.end())
        return normal->second;
    return std::nullopt;
}

template <class T> void Button::setForState(std::map<ControlState, T>& values, std::optional<T> value, ControlState state)
{
    if (value)
        values[state] = std::move(*value);
    else
        values.erase(state);
    refresh();
}

void Button::setTitle(std::optional<std::string> title, ControlState state)
{
    setForState(titles_, std::move(title), state);
}

std::optional<std::string> Button::title(ControlState state) const
{
    return forState(titles_, state);
}

void Button::setTitleColor(std::optional<Color> color, ControlState state)
{
    setForState(titleColors_, color, state);
}

std::optional<Color> Button::titleColor(ControlState state) const
{
    return forState(titleColors_, state);
}

void Button::setImage(std::optional<Image> image, ControlState state)
{
    setForState(images_, std::move(image), state);
}

std::optional<Image> Button::image(ControlState state) const
{
    return forState(images_, state);
}

std::string Button::defaultAccessibilityLabel() const
{
    // An empty title counts as none, so an icon button with a blank title is still described by
    // its image.
    if (const auto shown = currentTitle(); shown && !shown->empty())
        return *shown;
    return imageView_->accessibilityLabel();
}

ControlState Button::state() const
{
    // The order of the tests is the precedence: a button both disabled and highlighted counts as
    // disabled.
    if (!isEnabled())
        return ControlState::disabled;
    if (isHighlighted())
        return ControlState::highlighted;
    if (isSelected())
        return ControlState::selected;
    return ControlState::normal;
}

void Button::setTintColor(Color color)
{
    tintColor_ = color;
    refresh();
}

void Button::stateDidChange()
{
    refresh();
}

// The look of the current state, applied at once so that a test reads what a person would see.
void Button::refresh()
{
    const ControlState current = state();
    titleLabel_->setText(title(current));
    Color color = titleColor(current).value_or(type_ == ButtonType::system ? tintColor_ : Color::white());
    // The lookup includes the normal colour, so the highlight fades the title only when neither
    // state has a colour set, that is, when the tint is showing.
    if (type_ == ButtonType::system && current == ControlState::highlighted && !titleColor(current))
        color = color.withAlphaComponent(0.3);
    // Looks in the map directly because titleColor() would return the normal colour and hide that
    // the disabled state has none. An opacity of 0.6 becomes 0.3.
    if (current == ControlState::disabled && !titleColors_.contains(ControlState::disabled))
        color = color.withAlphaComponent(color.a * 0.5);
    titleLabel_->setTextColor(color);
    imageView_->setImage(image(current));
    imageView_->setTintColor(tintColor_);
    layoutSubviews();
}

void Button::layoutSubviews()
{
    const Rect b = bounds();
    const auto currentImage = imageView_->image();
    const Size imageSize = currentImage ? currentImage->size() : Size {};
    const Size titleSize = titleLabel_->text() ? titleLabel_->sizeThatFits(Size { b.width(), 0 }) : Size {};
    // The gap counts only between two visible parts, so an image or a title alone is centred
    // exactly.
    const double gap = imageSize.width > 0 && titleSize.width > 0 ? imageTitleGap : 0;
    // The image keeps its size and the title gives way. In a width of 100, an image of 20 and a
    // title of 50 start at (100 - 20 - 4 - 50) / 2 = 13 and 37. In a width of 60 the title is cut
    // to 36 and the image starts at 0.
    const double titleWidth = std::min(titleSize.width, std::max(0.0, b.width() - imageSize.width - gap));
    const double left = (b.width() - imageSize.width - gap - titleWidth) / 2;
    imageView_->setFrame(Rect(left, (b.height() - imageSize.height) / 2, imageSize.width, imageSize.height));
    titleLabel_->setFrame(Rect(left + imageSize.width + gap, 0, titleWidth, b.height()));
}

} // namespace tarnwick::platform
