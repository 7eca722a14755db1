#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>

namespace tarnwick::platform {
class AlertController;
class ToastView;
class ViewController;
class Window;
}

namespace tarnwick::platform::testing {

// Puts screens on an offscreen key window and reads or pokes what shows. For its lifetime the main
// screen, the application and the bar appearance are the defaults; all of it is reset afterwards.
class ScreenDriver {
public:
    ScreenDriver();
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    // A new key window, shown, with `root` as its root view controller; the driver keeps it (and drops
    // the one it showed before).
    std::shared_ptr<Window> show(std::shared_ptr<ViewController> root);

    // The controller on screen: the key window's root, followed through what is presented and through
    // the tops of navigation controllers.
    static std::shared_ptr<ViewController> visibleViewController();
    // The alert presented on screen, if any.
    static std::shared_ptr<AlertController> presentedAlert();
    // Taps the action of the presented alert with this title; false when there is no such action.
    static bool tapAlertAction(const std::string& title);
    // The toast showing in the key window, if any, and a tap on it.
    static std::shared_ptr<ToastView> currentToast();
    static bool tapToast();

    // A layout pass of the controller's view now.
    static void layout(ViewController& controller);
    // A touch at `point` of the key window, delivered to the view under it as no control took it.
    static bool touch(Point point);
    // Saves a PNG of the key window; false when there is none or the file could not be written.
    static bool savePng(const std::string& path);

private:
    std::shared_ptr<Window> window_;
};

} // namespace tarnwick::platform::testing
