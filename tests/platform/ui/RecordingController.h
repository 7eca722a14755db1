#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::platform::testing {

// A controller that writes its lifecycle callbacks into a shared log as "name.event"; a disappearance
// while moving from its parent reads "name.willDisappear(moving)".
class RecordingController : public ViewController {
public:
    using Log = std::vector<std::string>;

    RecordingController(std::string name, Log& log)
        : name_(std::move(name))
        , log_(log)
    {
    }

    void viewDidLoad() override { record("load"); }
    void viewWillAppear(bool) override { record("willAppear"); }
    void viewDidAppear(bool) override { record("didAppear"); }
    void viewWillDisappear(bool) override
    {
        record(isMovingFromParent() ? "willDisappear(moving)" : "willDisappear");
        if (onWillDisappear) {
            onWillDisappear();
        }
    }
    void viewDidDisappear(bool) override { record(isMovingFromParent() ? "didDisappear(moving)" : "didDisappear"); }
    void viewDidLayoutSubviews() override { ++layoutPasses; }

    int layoutPasses = 0;
    std::function<void()> onWillDisappear;

private:
    void record(const std::string& event) { log_.push_back(name_ + "." + event); }

    std::string name_;
    Log& log_;
};

} // namespace tarnwick::platform::testing
