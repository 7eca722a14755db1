/*
 * Runs Xvfb as a child process and waits for the line it writes to the descriptor named by
 * -displayfd; that number becomes the display name, so "99" gives ":99".
 */
#include "VirtualDisplay.h"

namespace tarnwick::desktop {

namespace {
    constexpr int displayFd = 3;
    constexpr int startMilliseconds = 10'000;
}

bool VirtualDisplay::start(int width, int height, std::string& why)
{
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    if (!server_.start({ "Xvfb", "-displayfd", std::to_string(displayFd), "-screen", "0", screen, "-nolisten", "tcp",
                           "-noreset" },
            displayFd, why))
        return false;
    const std::string number = server_.firstLine(startMilliseconds);
    // An empty first line counts as no display, and name_ stays unset.
    if (number.empty()) {
        why = "Xvfb did not report a display within " + std::to_string(startMilliseconds / 1000) + " s";
        return false;
    }
    name_ = ":" + number;
    return true;
}

} // namespace tarnwick::desktop
