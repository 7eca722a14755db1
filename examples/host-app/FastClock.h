#pragma once

#include "platform/dispatch/Dispatcher.h"

#include <memory>

namespace tarnwick::demo {

// The application's dispatcher with its clock and its delays running `speed` times faster than real
// time, so that a demonstration can reach the end of a fifteen-minute session in seconds.
class FastClock final : public platform::Dispatcher {
public:
    FastClock(std::shared_ptr<platform::Dispatcher> real, double speed);

    void postMain(platform::Task task) override;
    void postMainAfter(double seconds, platform::Task task) override;
    void postBackground(platform::Task task) override;
    double now() const override;

private:
    std::shared_ptr<platform::Dispatcher> real_;
    double speed_;
    double start_;
};

} // namespace tarnwick::demo
