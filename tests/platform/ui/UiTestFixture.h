#pragma once

#include "RecordingController.h"

#include "platform/testing/ScreenDriver.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarnwick::platform::testing {

// A button at `frame` in `to` that writes its title into `taps` each time it is pressed.
inline std::shared_ptr<Button> addButton(View& to, const std::string& title, Rect frame, std::vector<std::string>& taps)
{
    auto button = std::make_shared<Button>(frame);
    button->setTitle(title);
    button->addAction("tap", [&taps, title](Control&) { taps.push_back(title); });
    to.addSubview(button);
    return button;
}

// Virtual time and an offscreen screen to show controllers on; the controllers `make` gives write their
// lifecycle callbacks into `log`.
class UiTestFixture : public ::testing::Test {
protected:
    std::shared_ptr<RecordingController> make(const std::string& name)
    {
        return std::make_shared<RecordingController>(name, log);
    }

    // Shows `root` in a window that is made active, as a person's window is, so that keys reach it.
    std::shared_ptr<Window> showActive(std::shared_ptr<ViewController> root)
    {
        auto window = driver.show(std::move(root));
        time->runUntilIdle();
        window->widget()->activateWindow();
        QCoreApplication::processEvents();
        return window;
    }

    VirtualTime time;
    RecordingController::Log log;
    ScreenDriver driver;
};

} // namespace tarnwick::platform::testing
