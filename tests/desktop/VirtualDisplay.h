#pragma once

#include "ChildProcess.h"

#include <string>

namespace tarnwick::desktop {

// An X server of our own with no screen behind it (Xvfb) on a display number it picks itself, so that
// tests running side by side never meet. Stopped when the object goes.
class VirtualDisplay {
public:
    // Starts a server with one screen of `width` x `height`; false, with the reason in `why`, when none
    // starts within a few seconds.
    bool start(int width, int height, std::string& why);
    // ":N" once started.
    const std::string& name() const { return name_; }

private:
    ChildProcess server_;
    std::string name_;
};

} // namespace tarnwick::desktop
