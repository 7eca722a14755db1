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
    };

    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    const std::vector<Heard>& heard() const { return heard_; }
    // The words of every alert so far, in order.
    std::vector<std::string> alerts() const;
    void clear() { heard_.clear(); }

private:
    friend class RecordingBridge;
    std::vector<Heard> heard_;
};

} // namespace tarnwick::platform::testing
