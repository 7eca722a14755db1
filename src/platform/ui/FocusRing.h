#pragma once

// The mark on the view that has keyboard focus (internal to the platform layer): a ring just inside the
// focused widget's edge that moves with the focus, in a colour that stands out at least 3:1 against what
// is drawn on either side of it (blue on white, white on the blue bars). Fields that take typed text show
// their caret instead. A toast lying over the focused widget does not hide the ring.
class QWidget;

namespace tarnwick::platform {

class FocusRing {
public:
    // Starts following the application's focus; once per process, later calls do nothing.
    static void follow();
    // The widget the ring is on, if any.
    static const QWidget* marked();
    // A toast came or went: the ring shows above a toast that lies over the focused widget.
    static void restack();
};

} // namespace tarnwick::platform
