#pragma once

// How the display repeats a key held down (internal to the platform layer): its first repeat comes
// `delay` milliseconds after the press, then one every `interval`. Read from the X server where the
// application runs on one; elsewhere (offscreen, or no word from the server) Xvfb's own settings.
namespace tarnwick::platform {

struct KeyRepeatRate {
    unsigned long long delay = 660;
    unsigned long long interval = 40;

    // The display's, read once.
    static const KeyRepeatRate& ofDisplay();
};

} // namespace tarnwick::platform
