/*
 * Drives the shared Application, Screen and NavigationBar state for a test. Construction and
 * destruction reset that state, show() makes a window key, and the static calls then find their
 * target through the application's key window, not through a driver object. They act on whichever
 * window is key at the time, and report null or false when there is none. layout() is the
 * exception: it works on the controller it is given.
 */
#include "platform/testing/ScreenDriver.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ToastView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tarnwick::platform::testing {

namespace {
void resetAll()
{
    Application::shared().reset();
    Screen::main().reset();
    NavigationBar::appearance() = NavigationBar::Appearance {};
}

std::shared_ptr<View> keyWindowView()
{
    return Application::shared().keyWindow();
}
}

ScreenDriver::ScreenDriver()
{
    resetAll();
}

ScreenDriver::~ScreenDriver()
{
    // Released by hand because members are destroyed only after this body, which would let the
    // window go after the reset instead of before it.
    window_.reset();
    resetAll();
}

std::shared_ptr<Window> ScreenDriver::show(std::shared_ptr<ViewController> root)
{
    window_ = std::make_shared<Window>();
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
    return window_;
}

std::shared_ptr<ViewController> ScreenDriver::visibleViewController()
{
    const auto window = Application::shared().keyWindow();
    auto controller = window ? window->rootViewController() : nullptr;
    while (controller) {
        // A presented controller is followed before a navigation stack, so an alert presented by
        // the navigation controller itself wins over its top screen. A navigation controller with
        // an empty stack ends the walk and is the answer.
        if (auto presented = controller->presentedViewController()) {
            controller = presented;
        } else if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller);
                   navigation && navigation->topViewController()) {
            controller = navigation->topViewController();
        } else {
            break;
        }
    }
    return controller;
}

std::shared_ptr<AlertController> ScreenDriver::presentedAlert()
{
    // The cast gives null when the controller on screen is of another kind, so an alert with
    // something presented over it is not found.
    return std::dynamic_pointer_cast<AlertController>(visibleViewController());
}

bool ScreenDriver::tapAlertAction(const std::string& title)
{
    const auto alert = presentedAlert();
    return alert && alert->tapAction(title);
}

std::shared_ptr<ToastView> ScreenDriver::currentToast()
{
    const auto window = keyWindowView();
    return window ? Toast::find(*window) : nullptr;
}

bool ScreenDriver::tapToast()
{
    const auto toast = currentToast();
    if (!toast) {
        return false;
    }
    toast->touchesBegan();
    return true;
}

void ScreenDriver::layout(ViewController& controller)
{
    const auto& view = controller.view();
    // Marking the view first asks for a pass even when nothing has changed since the last one.
    view->setNeedsLayout();
    view->layoutIfNeeded();
}

bool ScreenDriver::touch(Point point)
{
    const auto window = keyWindowView();
    auto* hit = window ? window->hitTest(point) : nullptr;
    if (!hit) {
        return false;
    }
    hit->touchesBegan();
    return true;
}

bool ScreenDriver::savePng(const std::string& path)
{
    const auto window = keyWindowView();
    if (!window) {
        return false;
    }
    // Settles pending layout first, so that the picture shows the current frames.
    window->layoutIfNeeded();
    return window->widget()->grab().save(QString::fromStdString(path), "PNG");
}

} // namespace tarnwick::platform::testing
