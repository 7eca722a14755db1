#pragma once

#include <functional>
#include <memory>

namespace tarnwick::platform {

// A one-shot or repeating timer on the main queue. While valid the queue keeps it alive, so a
// caller may drop its reference; `invalidate()` stops it for good and may be called any number of times.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Block block);

    void invalidate();
    bool isValid() const { return valid_; }
    double timeInterval() const { return interval_; }

private:
    Timer(double interval, bool repeats, Block block);
    void schedule();
    void fire();

    double interval_;
    bool repeats_;
    bool valid_ = true;
    Block block_;
};

} // namespace tarnwick::platform
