#pragma once

#include "RecordingController.h"

#include "platform/testing/ScreenDriver.h"
#include "platform/testing/VirtualDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarnwick::platform::testing {

// Virtual time and an offscreen screen to show controllers on; the controllers `make` gives write their
// lifecycle callbacks into `log`.
class UiTestFixture : public ::testing::Test {
protected:
    std::shared_ptr<RecordingController> make(const std::string& name)
    {
        return std::make_shared<RecordingController>(name, log);
    }

    VirtualTime time;
    RecordingController::Log log;
    ScreenDriver driver;
};

} // namespace tarnwick::platform::testing
