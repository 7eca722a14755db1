#pragma once

#include <memory>
#include <string>

namespace tarnwick::platform {

class ViewController;
class Window;

// A window of its own for one presented screen, for a host that has no window to show it over. It is a
// Window like any other: it fits the display, takes the keyboard as the key window, and a request to
// close it is the presented screen's to answer (ViewController::shouldKeepWindowOpen). Once that screen
// has been dismissed the key window is again the one that was key before (if it is still there), and
// the window closes and goes on a later turn of the main queue, after whoever dismissed the screen has
// finished. Its closing never ends the application, even when it was the only window; the windows
// still open when the application's event loop ends go then, with their screens.
class PresentationWindow {
public:
    // Opens a window under `title` with `controller` presented full screen in it. The window keeps
    // itself until then; the caller need not hold it. Nothing, and no window, when `controller` cannot be
    // presented (it is shown elsewhere already).
    static std::shared_ptr<Window> present(std::shared_ptr<ViewController> controller, const std::string& title);
};

} // namespace tarnwick::platform
