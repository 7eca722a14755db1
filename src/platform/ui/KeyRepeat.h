#pragma once

// Which key events only come of a key held down (internal to the platform layer). A key held down acts
// once, on its first press, whatever the display does meanwhile: some displays mark its repeats, others
// send each as a plain release and press at the same instant, and an accessibility bridge passes keys on
// late and without their time. So a press of a key that is down only repeats it, and a release counts
// only when no press of the same key follows it at once; the control that had the key's press is the
// only one that hears it.
class QKeyEvent;
class QObject;

namespace tarnwick::platform {

class KeyRepeat {
public:
    // Whether a key event (a press, its shortcut override, or a release) must not reach `receiver`. Called
    // for every object a key event is delivered to: the window it arrives at (only what arrives there
    // comes from the display; keys sent straight to a widget in code pass), then the widget that has the
    // keyboard and its parents. A repeat is kept from everything but Up and Down, Tab, and typing in a
    // field that takes text. A release that is not marked as a repeat is kept back until the next key
    // event, or a moment later, shows that the key came up; it then goes to the widget that had the press
    // if that still has the keyboard, and to nothing otherwise.
    static bool keepsFrom(QObject& receiver, QKeyEvent& event);
    // The display has sent all it had: the releases kept back were the keys coming up.
    static void settle();
    // Another application has the keyboard now and hears the keys held down let go: none counts as
    // down any longer.
    static void forget();
};

} // namespace tarnwick::platform
