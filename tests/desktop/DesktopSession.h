#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::platform {
class View;
}

namespace tarnwick::desktop {

// What the desktop tests share: the virtual display, real pointer and key events sent to it through
// xdotool (as a person's mouse and keyboard would), and waiting on the Qt event loop.
class DesktopSession {
public:
    // Smaller than the checkout's tallest layout, so that the window must fit itself to the display.
    static constexpr int screenWidth = 1024;
    static constexpr int screenHeight = 768;

    static void displayStarted();
    static void displayMissing(std::string why);
    // Why the tests cannot run, if they cannot (`why` as given to displayMissing).
    static const std::optional<std::string>& missingDisplay();

    // Runs xdotool with `args`; its output, or nothing when it failed.
    static std::optional<std::string> xdotool(const std::vector<std::string>& args);
    // The pointer: a click, or a press that moves by (dx, dy) in small steps before the release, at a
    // point of `view` (its middle unless given).
    static void click(const platform::View& view);
    static void drag(const platform::View& view, double dx, double dy);
    // A key by its X name ("Tab", "shift+Tab", "Return", "Escape", "space"), once the application has
    // taken it (KeyReleases), or after 30 s.
    static void key(const std::string& name);

    // Runs the event loop until `done` says so or `seconds` pass; what `done` says at the end.
    static bool waitFor(const std::function<bool()>& done, double seconds = 30);
    // Runs the event loop for `seconds`.
    static void settle(double seconds);

private:
    static std::string windowOf(const platform::View& view);
    static platform::Point inWindow(const platform::View& view, platform::Point at);
};

} // namespace tarnwick::desktop
