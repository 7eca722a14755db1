/*
 * Turns an item into something a bar can show and routes taps on it to a single action. A custom
 * view is handed out untouched; a titled item gets a button that is built on the first view()
 * call, kept, and restyled on each later one. Taps on that button come back through sendAction(),
 * which checks the enabled flag. The item must be owned by a shared pointer for its button to
 * reach it.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Button.h"

namespace tarnwick::platform {

namespace {
constexpr unsigned tapEvent = 1;
constexpr double buttonHeight = 44;
constexpr double buttonPadding = 8;
constexpr double titleSize = 17;

std::optional<std::string> systemTitle(SystemItem item)
{
    switch (item) {
    case SystemItem::done:
        return "Done";
    case SystemItem::cancel:
        return "Cancel";
    case SystemItem::flexibleSpace:
    case SystemItem::fixedSpace:
        return std::nullopt;
    }
    return std::nullopt;
}
}

BarButtonItem::BarButtonItem(SystemItem item)
    : systemItem_(item)
    , style_(item == SystemItem::done ? BarButtonItemStyle::done : BarButtonItemStyle::plain)
{
}

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style)
    : title_(std::move(title))
    , style_(style)
{
}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView)
    : customView_(std::move(customView))
{
}

BarButtonItem::~BarButtonItem() = default;

void BarButtonItem::setAction(const std::shared_ptr<const void>& target, std::string action, Action handler)
{
    // Emptying the list first keeps the item to one action. The name is copied before the string
    // is moved into the list.
    actions_ = {};
    actionName_ = action;
    actions_.add(target, target != nullptr, std::move(action), tapEvent, std::move(handler));
}

std::optional<std::string> BarButtonItem::action() const
{
    return actionName_;
}

void BarButtonItem::sendAction()
{
    if (!enabled_) {
        return;
    }
    // Holds the item alive while the handler runs, since the handler may drop the last other
    // reference to it.
    const auto keep = weak_from_this().lock();
    actions_.send(*this, tapEvent);
}

bool BarButtonItem::accessibilityActivate()
{
    // The custom view alone decides the result here; the item's own enabled flag and action are
    // not consulted.
    if (customView_) {
        return customView_->accessibilityActivate();
    }
    if (!enabled_ || !actionName_) {
        return false;
    }
    sendAction();
    return true;
}

std::optional<SystemItem> BarButtonItem::systemItem() const
{
    return systemItem_;
}

std::optional<std::string> BarButtonItem::title() const
{
    // An own title wins over the system one, so clearing it on a Done item brings "Done" back.
    if (title_ || !systemItem_) {
        return title_;
    }
    return systemTitle(*systemItem_);
}

void BarButtonItem::setTitle(std::optional<std::string> title)
{
    title_ = std::move(title);
}

BarButtonItemStyle BarButtonItem::style() const
{
    return style_;
}

const std::shared_ptr<View>& BarButtonItem::customView() const
{
    return customView_;
}

bool BarButtonItem::isEnabled() const
{
    return enabled_;
}

void BarButtonItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // Before the first view() call there is no button; the flag is then applied when the button is
    // first refreshed.
    if (button_) {
        button_->setEnabled(enabled);
    }
}

std::optional<Color> BarButtonItem::tintColor() const
{
    return tintColor_;
}

void BarButtonItem::setTintColor(std::optional<Color> color)
{
    tintColor_ = color;
}

double BarButtonItem::width() const
{
    return width_;
}

void BarButtonItem::setWidth(double width)
{
    width_ = width;
}

bool BarButtonItem::isFlexibleSpace() const
{
    return systemItem_ == SystemItem::flexibleSpace;
}

std::shared_ptr<View> BarButtonItem::view(Color barTint)
{
    if (customView_) {
        return customView_;
    }
    if (!title()) {
        return nullptr;
    }
    if (!button_) {
        button_ = std::make_shared<Button>();
        // The item owns the button and the button owns this handler, so a strong pointer here
        // would form a cycle and neither would be freed.
        std::weak_ptr<BarButtonItem> weak = weak_from_this();
        button_->addAction("sendAction", [weak](Control&) {
            if (auto item = weak.lock()) {
                item->sendAction();
            }
        });
    }
    refreshButton(barTint);
    return button_;
}

void BarButtonItem::refreshButton(Color barTint)
{
    const Color tint = tintColor_.value_or(barTint);
    button_->setTitle(title());
    button_->setTitleColor(tint);
    // Giving the disabled state its own colour keeps Button from applying its default halving of
    // the opacity.
    button_->setTitleColor(tint.withAlphaComponent(0.35), ControlState::disabled);
    button_->titleLabel().setFont(
        style_ == BarButtonItemStyle::done ? Font::boldSystemFont(titleSize) : Font::systemFont(titleSize));
    button_->setEnabled(enabled_);
    // Measured only after title and font are set, as both decide the width. A title 40 wide gives
    // a button 40 + 2 * 8 = 56 wide.
    const Size fit = button_->titleLabel().sizeThatFits(Size { 1000, buttonHeight });
    button_->setFrame(Rect(0, 0, fit.width + 2 * buttonPadding, buttonHeight));
}

} // namespace tarnwick::platform
