#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>

namespace tarnwick::platform {
class View;
}

namespace tarnwick::platform::testing {

// Real pointer and key events for tests, sent through the window as the display sends them: Qt picks the
// widget under the pointer, keeps the pressed widget for the moves and the release, and hands keys to the
// focused widget (Tab, Shift+Tab and Escape included). The view must be in a shown window.
class InputDriver {
public:
    // Positions in the view's own coordinates.
    static void press(const View& view, Point at);
    static void moveTo(const View& view, Point at);
    static void release(const View& view, Point at);
    // A press and a release at the middle of the view, or at `at`.
    static void click(const View& view);
    static void click(const View& view, Point at);
    // A press at `from`, moves to `to` in small steps, and the release there.
    static void drag(const View& view, Point from, Point to);

    // A key pressed and released in the window of `view` (a Qt key code and modifiers), once that window
    // is active.
    static void key(const View& view, int qtKey, int qtModifiers = 0);
    // A key held down, and let go, in the window of `view`.
    static void keyDown(const View& view, int qtKey, int qtModifiers = 0);
    static void keyUp(const View& view, int qtKey, int qtModifiers = 0);
    // What a display sends while a key stays held down (between keyDown and keyUp): a release and a press
    // again at the same instant, marked as a repeat, or unmarked as some displays send them.
    static void keyRepeat(const View& view, int qtKey, bool marked);
    // The parts of a key event one by one, at `instant` by the display's clock (0: none, as an
    // accessibility bridge passes keys on), marked as a repeat or not, with the display's code for the key
    // on the keyboard when given; nothing is judged to follow them. A press's shortcut override goes
    // first: whether a shortcut took the press.
    static bool shortcutOverride(const View& view, int qtKey, unsigned long long instant, bool marked, unsigned scanCode = 0);
    // The key event itself: a press or a release.
    static void keyEvent(const View& view, int qtKey, bool press, unsigned long long instant, bool marked, unsigned scanCode = 0);
    // An instant by the display's clock a repeat's time after the one before.
    static unsigned long long nextInstant();
    // Typed characters (Latin-1), one key each.
    static void type(const View& view, const std::string& text);
    static void tab(const View& view, int times = 1);
    static void backtab(const View& view, int times = 1);

    // The view whose widget has the keyboard focus (or holds the widget that has), if any.
    static std::shared_ptr<View> focusedView();
    // Whether the focus mark shows on the view.
    static bool showsFocusMark(const View& view);
};

} // namespace tarnwick::platform::testing
