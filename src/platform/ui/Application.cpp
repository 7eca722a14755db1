/*
 * Keeps a few process-wide settings in one object, built on first use, and hands them back on
 * request. The setters overwrite a field and notify nobody, so code that laid itself out from an
 * earlier status bar frame has to ask again. That frame is worked out afresh at each call from the
 * main screen's bounds.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace tarnwick::platform {

namespace {
constexpr const char* defaultSystemVersion = "16.0";
constexpr double tallScreenHeight = 812;
constexpr double tallStatusBarHeight = 44;
constexpr double shortStatusBarHeight = 20;
}

Application::Application()
    : systemVersion_(defaultSystemVersion)
{
}

Application& Application::shared()
{
    static Application application;
    return application;
}

std::shared_ptr<Window> Application::keyWindow() const
{
    return keyWindow_.lock();
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window)
{
    keyWindow_ = window;
}

Rect Application::statusBarFrame() const
{
    if (statusBarHidden_) {
        return Rect();
    }
    const Rect screen = Screen::main().bounds();
    // A height set by hand replaces the standard one at either screen size: 812 points high gives
    // 44 and 811 gives 20, but an override of 30 gives 30 on both.
    const double standard = screen.height() >= tallScreenHeight ? tallStatusBarHeight : shortStatusBarHeight;
    return Rect(0, 0, screen.width(), statusBarHeight_.value_or(standard));
}

bool Application::isStatusBarHidden() const
{
    return statusBarHidden_;
}

void Application::setStatusBarHidden(bool hidden)
{
    statusBarHidden_ = hidden;
}

void Application::setStatusBarHeight(std::optional<double> height)
{
    statusBarHeight_ = height;
}

std::string Application::systemVersion() const
{
    return systemVersion_;
}

void Application::setSystemVersion(std::string version)
{
    systemVersion_ = std::move(version);
}

void Application::reset()
{
    keyWindow_.reset();
    statusBarHidden_ = false;
    statusBarHeight_.reset();
    systemVersion_ = defaultSystemVersion;
}

} // namespace tarnwick::platform
