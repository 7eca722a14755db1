#pragma once

// Which key events only come of a key held down (internal to the platform layer). A key held down acts
// once, on its first press, whatever the display does meanwhile: it repeats the key after its repeat
// delay and then at its rate (KeyRepeatRate), marking the repeats or sending each as a plain release and
// press at the same instant, and an accessibility bridge passes the key events on late and without their
// time, after the press's shortcut override (which has it). So a press is a repeat only when marked, when
// the display sent it as one (DisplayKeys), or, where the display's own events are not read, at the
// instant of the key's release or, while the key is down, when the display's rate puts one; any other
// press is the key pressed anew, whatever became of its release. A release counts only when it is
// not a repeat's, and reaches only the control that had the key's press.
class QKeyEvent;
class QObject;

namespace tarnwick::platform {

class KeyRepeat {
public:
    // Whether a key event (a press, its shortcut override, or a release) must not reach `receiver`. Called
    // for every object a key event is delivered to: the window it arrives at (only what arrives there
    // comes from the display; keys sent straight to a widget in code pass), then the widget that has the
    // keyboard and its parents. A repeat is kept from everything but Up and Down, Tab, and typing in a
    // field that takes text. A release that may be a repeat's is kept back until the next key event, or
    // a moment later, shows that the key came up; it then goes to the widget that had the press if that
    // still has the keyboard, and to nothing otherwise. That happens as the next key event arrives at
    // its window, never while one is on its way to a widget the release might take away.
    static bool keepsFrom(QObject& receiver, QKeyEvent& event);
    // A shortcut took the press whose shortcut override was judged last: no key event follows it.
    static void shortcutTook();
    // The display has sent all it had: the releases kept back were the keys coming up.
    static void settle();
    // Another application has the keyboard now and hears the keys held down let go: none counts as
    // down any longer, and nothing kept back or announced is waited for.
    static void forget();
};

} // namespace tarnwick::platform
