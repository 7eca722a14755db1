#pragma once

// The mark on the view that has keyboard focus (internal to the platform layer): a ring over the focused
// widget that moves with the focus. Fields that take typed text show their caret instead.
class QWidget;

namespace tarnwick::platform {

class FocusRing {
public:
    // Starts following the application's focus; once per process, later calls do nothing.
    static void follow();
    // The widget the ring is on, if any.
    static const QWidget* marked();
};

} // namespace tarnwick::platform
