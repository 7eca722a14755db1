#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace tarnwick::platform {

class ViewController;
class WindowCloseFilter;

// A top-level window the size of the main screen (offscreen in tests), holding its root view controller's
// view and, above it, the views of the controllers presented over it.
class Window : public View {
public:
    Window();
    ~Window() override;

    std::shared_ptr<ViewController> rootViewController() const;
    // The root's view fills the window; a root that is replaced on a visible window disappears.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Shows the window and makes it the application's key window; the root appears.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const;

    // The window that `view` is in, or nothing.
    static Window* containing(const View& view);

    // What a person's request to close the window does (its title bar's button, the window manager's
    // shortcut): the controllers it shows are asked first, topmost first (see
    // ViewController::shouldKeepWindowOpen), and the window closes unless one of them keeps it open.
    void performClose();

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
