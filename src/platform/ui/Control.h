#pragma once

#include "platform/ui/ControlEvent.h"
#include "platform/ui/TargetActionList.h"
#include "platform/ui/View.h"

#include <string>
#include <vector>

namespace tarnwick::platform {

// A view that sends events to targets: buttons, text fields, search bars, ...
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    explicit Control(Rect frame = {});

    // Attaches `action` (a name, and what it does) for `target` to `events`. The target is held weakly;
    // attaching the same target and name again counts once. Actions run in the order attached.
    void addTarget(const std::shared_ptr<const void>& target, std::string action, Action handler,
        ControlEvent events = ControlEvent::touchUpInside);
    // The same with a method of the target: a virtual method runs the target's own override.
    template <class T, class Method>
    void addTarget(const std::shared_ptr<T>& target, Method method, std::string action,
        ControlEvent events = ControlEvent::touchUpInside)
    {
        T* raw = target.get();
        addTarget(std::static_pointer_cast<const void>(target), std::move(action),
            [raw, method](Control& sender) { invokeAction(raw, method, sender); }, events);
    }
    // An action without a target: it runs as long as the control lives.
    void addAction(std::string action, Action handler, ControlEvent events = ControlEvent::touchUpInside);
    // An empty action name removes every action of the target for those events.
    void removeTarget(const void* target, const std::string& action, ControlEvent events);
    std::vector<std::string> actions(const void* target, ControlEvent event) const;

    // Delivers `event` to its actions now, as a touch or an edit would.
    void sendActions(ControlEvent event);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // An enabled control is a keyboard stop; activating it is a touch down and up inside.
    bool canBecomeFocused() const override { return enabled_; }
    bool accessibilityActivate() override;

protected:
    Control(QWidget* widget, Rect frame);
    // After enabled, selected or highlighted changed.
    virtual void stateDidChange() { }

private:
    void setStateFlag(bool& flag, bool value);

    TargetActionList<Control> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace tarnwick::platform
