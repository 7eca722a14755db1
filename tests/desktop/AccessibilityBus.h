#pragma once

#include "ChildProcess.h"

#include <string>

namespace tarnwick::desktop {

// The buses a screen reader's user has, private to this process: a session message bus, and through it
// the accessibility bus and its registry for the display in DISPLAY. This process is pointed at them
// (its environment) and Qt's accessibility bridge is turned on, so that the application under test
// sends every key through the bridge as it does when a screen reader runs. The user's own session bus
// is never used. Stopped, its files removed, when the object goes.
class AccessibilityBus {
public:
    AccessibilityBus() = default;
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Starts the buses before the application is made; false, with the reason in `why`, when the
    // packages are missing or a bus does not answer within a few seconds.
    bool start(std::string& why);
    // The accessibility bus's address once started.
    const std::string& address() const { return address_; }

private:
    bool startSessionBus(std::string& why);
    bool startRegistry(std::string& why);

    std::string runtimeDir_;
    std::string address_;
    ChildProcess sessionBus_;
};

} // namespace tarnwick::desktop
