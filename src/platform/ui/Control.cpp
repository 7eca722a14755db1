/*
 * Keeps a control's enabled, selected and highlighted flags and delivers events to the actions
 * attached to it. Attaching, removing and sending go through actions_, with the events passed as
 * their bits. The three setters share setStateFlag, so subclasses are told and a redraw is asked
 * for only when a flag really changes.
 */
#include "platform/ui/Control.h"

#include "platform/ui/ControlWidget.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Window.h"

namespace tarnwick::platform {

Control::Control(Rect frame)
    : Control(new ControlWidget, frame)
{
}

Control::Control(QWidget* widget, Rect frame)
    : View(widget, frame)
{
}

void Control::addTarget(const std::shared_ptr<const void>& target, std::string action, Action handler, ControlEvent events)
{
    actions_.add(target, target != nullptr, std::move(action), static_cast<unsigned>(events), std::move(handler));
}

void Control::addAction(std::string action, Action handler, ControlEvent events)
{
    actions_.add({}, false, std::move(action), static_cast<unsigned>(events), std::move(handler));
}

void Control::removeTarget(const void* target, const std::string& action, ControlEvent events)
{
    actions_.remove(target, action, static_cast<unsigned>(events));
}

std::vector<std::string> Control::actions(const void* target, ControlEvent event) const
{
    return actions_.actions(target, static_cast<unsigned>(event));
}

void Control::sendActions(ControlEvent event)
{
    // An action may drop the last outside reference to this control; this one keeps it alive until
    // send returns.
    const auto keep = weak_from_this().lock();
    actions_.send(*this, static_cast<unsigned>(event));
}

bool Control::accessibilityActivate()
{
    if (!enabled_)
        return false;
    // Spans both sends, so a touchDown action that lets go of the control cannot destroy it before
    // touchUpInside.
    const auto keep = weak_from_this().lock();
    sendActions(ControlEvent::touchDown);
    sendActions(ControlEvent::touchUpInside);
    return true;
}

void Control::setEnabled(bool enabled)
{
    // Worked out before setStateFlag overwrites enabled_, after which a change could not be told
    // from a repeated call.
    const bool enabling = enabled && !enabled_;
    setStateFlag(enabled_, enabled);
    // A screen that came with no control to take the keyboard (its only button waiting for a reply) gets
    // it on its first control once it has one.
    auto* window = enabling ? Window::containing(*this) : nullptr;
    if (window && KeyboardFocus::waitsForStop(*window))
        KeyboardFocus::give(window->keyboardScope(), nullptr);
}

void Control::setSelected(bool selected)
{
    setStateFlag(selected_, selected);
}

void Control::setHighlighted(bool highlighted)
{
    setStateFlag(highlighted_, highlighted);
}

void Control::setStateFlag(bool& flag, bool value)
{
    if (flag == value)
        return;
    // Stored before stateDidChange, so that an override reads the new value.
    flag = value;
    stateDidChange();
    setNeedsDisplay();
}

} // namespace tarnwick::platform
