#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/TargetActionList.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick::platform {

class Button;
class View;

enum class SystemItem { done, cancel, flexibleSpace, fixedSpace };
enum class BarButtonItemStyle { plain, done };

// An item of a navigation bar or a toolbar: a system item (Done, a flexible space, ...), a title, or a
// custom view of the screen's own. Its action goes to one target; a tap on the item sends it.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem& sender)>;

    explicit BarButtonItem(SystemItem item);
    BarButtonItem(std::string title, BarButtonItemStyle style);
    // The view shows as it is, at its own size; taps are the view's to handle.
    explicit BarButtonItem(std::shared_ptr<View> customView);
    ~BarButtonItem();
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    // Replaces the item's action; the target is held weakly (nothing runs once it is gone).
    void setAction(const std::shared_ptr<const void>& target, std::string action, Action handler);
    template <class T, class Method> void setAction(const std::shared_ptr<T>& target, Method method, std::string action)
    {
        T* raw = target.get();
        setAction(std::static_pointer_cast<const void>(target), std::move(action),
            [raw, method](BarButtonItem& sender) { invokeAction(raw, method, sender); });
    }
    std::optional<std::string> action() const;
    // A tap on the item: sends the action when the item is enabled.
    void sendAction();
    // What a tap does: on the custom view (its control or tap recogniser), or else on the item itself.
    // False when nothing would happen.
    bool accessibilityActivate();

    std::optional<SystemItem> systemItem() const;
    // The title shown: the item's own, or the system item's ("Done", "Cancel").
    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);
    BarButtonItemStyle style() const;
    const std::shared_ptr<View>& customView() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);
    std::optional<Color> tintColor() const;
    void setTintColor(std::optional<Color> color);
    // The width of a fixed space.
    double width() const;
    void setWidth(double width);
    bool isFlexibleSpace() const;

    // What a bar shows for the item: the custom view, or a button drawn for the title (internal to the
    // platform layer); nothing for spaces.
    std::shared_ptr<View> view(Color barTint);

private:
    void refreshButton(Color barTint);

    std::optional<SystemItem> systemItem_;
    std::optional<std::string> title_;
    BarButtonItemStyle style_ = BarButtonItemStyle::plain;
    std::shared_ptr<View> customView_;
    std::shared_ptr<Button> button_;
    TargetActionList<BarButtonItem> actions_;
    std::optional<std::string> actionName_;
    bool enabled_ = true;
    std::optional<Color> tintColor_;
    double width_ = 0;
};

} // namespace tarnwick::platform
