#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick::platform {

class Window;

// The process's application object: its key window, the status bar and the system version it reports.
class Application {
public:
    static Application& shared();

    // The window that `Window::makeKeyAndVisible()` made key last, while its owner (the host) keeps it.
    std::shared_ptr<Window> keyWindow() const;
    void setKeyWindow(const std::shared_ptr<Window>& window);

    // Across the top of the main screen: 44 points on screens 812 points high or more, 20 on shorter ones,
    // empty while hidden.
    Rect statusBarFrame() const;
    bool isStatusBarHidden() const;
    void setStatusBarHidden(bool hidden);
    void setStatusBarHeight(std::optional<double> height);

    // The system version the screens test against; a fixed value of ours.
    std::string systemVersion() const;
    void setSystemVersion(std::string version);

    // Forgets the key window and restores the defaults above.
    void reset();

private:
    Application();

    std::weak_ptr<Window> keyWindow_;
    bool statusBarHidden_ = false;
    std::optional<double> statusBarHeight_;
    std::string systemVersion_;
};

} // namespace tarnwick::platform
