#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace tarnwick::platform {

class ViewController;
class WindowCloseFilter;

// A top-level window the size of the main screen (offscreen in tests), holding its root view controller's
// view and, above it, the views of the controllers presented over it.
//
// On a real display the window is what the screens were laid out for: it sets the main screen's size,
// 375 points wide and as tall as the display's free area allows (812 at most, 568 at least), and keeps
// that size. Tab and Shift+Tab move the keyboard focus over the topmost screen; Escape is that screen's
// escape (ViewController::accessibilityPerformEscape). No key reaches what lies under the topmost screen;
// a screen presented over another takes the keyboard, and gives it back to the control that had it (or
// to the first control) when it goes, as a screen that a pop brings back gets it back.
class Window : public View {
public:
    Window();
    ~Window() override;

    std::shared_ptr<ViewController> rootViewController() const;
    // The root's view fills the window; a root that is replaced on a visible window disappears.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Shows the window, brings it to the front with the keyboard, and makes it the application's key
    // window; the root appears.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const;

    // What the desktop shows in the window's title bar (the host's to choose).
    std::string title() const;
    void setTitle(const std::string& title);

    // The controller on top: the root, or the last one presented over it.
    std::shared_ptr<ViewController> topViewController() const;
    // What Escape does: closes the lists open as a control's popup, or else the view laid over the top
    // controller's view that closes on Escape (View::setEscapeControl), or else the top controller's
    // escape. False when there is none of them.
    bool performEscape();
    // Where the keyboard focus moves: the top controller's view while it is in this window.
    View& keyboardScope();

    // The window that `view` is in, or nothing.
    static Window* containing(const View& view);

    // What a person's request to close the window does (its title bar's button, the window manager's
    // shortcut): the controllers it shows are asked first, topmost first (see
    // ViewController::shouldKeepWindowOpen), and the window closes unless one of them keeps it open.
    void performClose();

protected:
    // Assistive technologies read the window as a window named by its title.
    std::string defaultAccessibilityLabel() const override { return title(); }
    AccessibilityRole defaultAccessibilityRole() const override { return AccessibilityRole::window; }

private:
    bool mayClose();
    bool controllersKeepOpen(const std::function<void()>& closeWindow) const;
    void closeWithoutAsking();

    std::shared_ptr<ViewController> root_;
    bool visible_ = false;
    std::unique_ptr<WindowCloseFilter> closeFilter_;
    bool closingWithoutAsking_ = false;
};

} // namespace tarnwick::platform
