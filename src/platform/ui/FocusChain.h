#pragma once

// Where the keyboard goes (internal to the platform layer): Tab and Shift+Tab over the views of a screen
// that can be focused, visible and taking touches, in reading order; Up and Down along the rows of a list;
// Space and Enter on the focused view. A list open as a control's popup owns the keys, as a combo box's
// does: Tab, Shift+Tab and Escape close it first.
#include <vector>

class QKeyEvent;
class QWidget;

namespace tarnwick::platform {

class View;

class FocusChain {
public:
    // The stops under `scope`: top to bottom, and left to right along a line (views whose middles lie
    // within the height of the line's first view). A row comes before the buttons inside it.
    static std::vector<View*> stops(View& scope);
    // Gives keyboard focus to the stop after (or before) `current`, wrapping around; from the first (or
    // last) stop when `current` is none of them. Lists scroll to show the stop. False when `scope` has no
    // stop.
    static bool move(View& scope, const QWidget* current, bool forward);
    // Escape while lists are open over `scope` as a control's popup (TableView::setPopupOpener): closes
    // them, the keyboard going back to the opener of the one that had it. False when none was open.
    static bool closePopups(View& scope);
    // Escape while a view with an escape control (View::setEscapeControl) shows in `scope`: the frontmost
    // such view's control takes its road (when it can: a sheet that cannot close now keeps Escape). False
    // when none shows.
    static bool closeSheet(View& scope);

    // A key pressed on the focused `widget` of a stop: Enter activates its view, Space holds it (a control
    // shows itself pressed), Up and Down move to the row above or below in the list the view is in (a
    // held key's repeats never come here but for Up and Down: KeyRepeat). False for any other key, and
    // when the widget takes typed text itself.
    static bool keyPressed(QWidget& widget, const QKeyEvent& event);
    // Space let go on the widget it was held on activates its view; let go anywhere else, it does nothing.
    static bool keyReleased(QWidget& widget, const QKeyEvent& event);
    // The widget lost the keyboard: a Space held on it comes to nothing.
    static void focusLost(const QWidget& widget);
};

} // namespace tarnwick::platform
