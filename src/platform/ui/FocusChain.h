#pragma once

// Where Tab and Shift+Tab go (internal to the platform layer): the views of a screen that can be
// focused, visible and taking touches, in reading order.
#include <vector>

class QKeyEvent;
class QWidget;

namespace tarnwick::platform {

class View;

class FocusChain {
public:
    // The stops under `scope`: top to bottom, and left to right along a line (views whose middles lie
    // within the height of the line's first view).
    static std::vector<View*> stops(View& scope);
    // Gives keyboard focus to the stop after (or before) `current`, wrapping around; from the first (or
    // last) stop when `current` is none of them. False when `scope` has no stop.
    static bool move(View& scope, const QWidget* current, bool forward);
    // Space or Enter on the focused `widget` of a stop activates its view; false for any other key, or
    // when the widget takes typed text itself.
    static bool activate(QWidget& widget, const QKeyEvent& event);
};

} // namespace tarnwick::platform
