#pragma once

// Which presses of a key only repeat it while it is held down (internal to the platform layer). Some
// displays mark the repeats; others send each one as a release and a press at the same instant, unmarked,
// so a held key looks like a key pressed again and again.
class QKeyEvent;

namespace tarnwick::platform {

class KeyRepeat {
public:
    // Notes when a key was let go.
    static void released(const QKeyEvent& release);
    // Whether `press` only repeats a key held down: marked as a repeat, or at the very instant the same
    // key was last let go.
    static bool isRepeat(const QKeyEvent& press);
};

} // namespace tarnwick::platform
