#pragma once

#include "platform/ui/TargetActionList.h"

#include <memory>
#include <string>

class QObject;

namespace tarnwick::platform {

class View;

// Recognises a tap (press and release without moving away) on its view and on the view's
// non-interactive content, and sends its actions, in the order attached, with itself as the sender.
class TapGestureRecognizer : public std::enable_shared_from_this<TapGestureRecognizer> {
public:
    using Action = std::function<void(TapGestureRecognizer& sender)>;

    TapGestureRecognizer();
    ~TapGestureRecognizer();
    TapGestureRecognizer(const TapGestureRecognizer&) = delete;
    TapGestureRecognizer& operator=(const TapGestureRecognizer&) = delete;

    void addTarget(const std::shared_ptr<const void>& target, std::string action, Action handler);
    template <class T, class Method> void addTarget(const std::shared_ptr<T>& target, Method method, std::string action)
    {
        T* raw = target.get();
        addTarget(std::static_pointer_cast<const void>(target), std::move(action),
            [raw, method](TapGestureRecognizer& sender) { invokeAction(raw, method, sender); });
    }
    std::vector<std::string> actions(const void* target) const;

    // The view it is attached to (View::addGestureRecognizer), or nothing.
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // A recognised tap: sends the actions (what a tap on the view does; tests call it through the driver).
    void recognize();

    // Whether a press on the view lasts: the pointer held down inside it, or Space held on it. A view
    // that is a keyboard stop looks pressed meanwhile.
    bool isPressed() const { return pressed_; }
    void setPressed(bool pressed);

private:
    friend class View;
    void attach(View* view);
    void detach();

    TargetActionList<TapGestureRecognizer> actions_;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool pressed_ = false;
    QObject* filter_ = nullptr;
};

} // namespace tarnwick::platform
