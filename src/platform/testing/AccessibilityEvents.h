#pragma once

#include <QAccessible>

#include <string>
#include <vector>

namespace tarnwick::platform::testing {

// What Qt's accessibility layer sends to assistive technologies while one of these lives: every event,
// as the bridge to a screen reader receives it (offscreen too, where no reader listens). One at a time.
class AccessibilityEvents {
public:
    struct Heard {
        QAccessible::Event type;
        QAccessible::Role role;
        std::string name;
        // For a state change, the states that changed.
        QAccessible::State changed;
    };

    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    const std::vector<Heard>& heard() const { return heard_; }
    // The words of every alert so far, in order.
    std::vector<std::string> alerts() const;
    // The names of the objects of `role` that sent `type`, in order.
    std::vector<std::string> named(QAccessible::Event type, QAccessible::Role role) const;
    // The names of the objects that told a change of their selected (or checked) state, in order.
    std::vector<std::string> selectionChanges() const;
    std::vector<std::string> checkChanges() const;
    void clear() { heard_.clear(); }

private:
    friend class RecordingBridge;
    // The names of the objects whose state changes `told` picks, in order.
    std::vector<std::string> stateChanges(bool (*told)(const QAccessible::State&)) const;
    std::vector<Heard> heard_;
};

} // namespace tarnwick::platform::testing
