#pragma once

// What the display itself sent of each key, in its own order and by its own clock (internal to the
// platform layer). An accessibility bridge hands key events on late, without their time and after
// other keys' shortcut overrides, and a busy display sends a held key's repeats later than its rate
// puts them; only what the display sent tells for sure which press repeats a key held down. Where the
// application runs on an X server its key events are read here before anything in the application has
// them; elsewhere nothing is known, and KeyRepeat judges by the display's delay and rate.
#include <optional>

class QKeyEvent;

namespace tarnwick::platform {

class DisplayKeys {
public:
    // Starts reading the display's key events; once per process, later calls do nothing.
    static void listen();
    // Whether the display sent `press` (a key press, or its shortcut override, carrying the display's
    // code for the key and its time) as a repeat of the key held down: after a release of the key at
    // the same instant, or after a press of it with no release between. Nothing when the display did not
    // tell of that press.
    static std::optional<bool> repeats(const QKeyEvent& press);
    // Another application had the keyboard: the keys it let go meanwhile came up there.
    static void forget();
};

} // namespace tarnwick::platform
