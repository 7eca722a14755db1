#pragma once

#include <functional>
#include <memory>

namespace tarnwick::platform {

using Task = std::function<void()>;

// The engine behind the main queue, the background queue and the clock. The application runs on
// the Qt event loop (QtDispatcher); unit tests install a virtual one so that time is theirs to move.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;

    // Runs `task` on the main thread after every task posted before it. Safe from any thread.
    virtual void postMain(Task task) = 0;
    // Runs `task` on the main thread once `seconds` have passed; never before this call returns.
    virtual void postMainAfter(double seconds, Task task) = 0;
    // Runs `task` off the main thread (in virtual time: on the main queue, in order).
    virtual void postBackground(Task task) = 0;
    // Seconds since 1970-01-01 UTC.
    virtual double now() const = 0;

    // The installed dispatcher; the Qt one when nothing was installed.
    static Dispatcher& current();
    // Replaces the current dispatcher and gives back the one it replaced.
    static std::shared_ptr<Dispatcher> install(std::shared_ptr<Dispatcher> dispatcher);
};

} // namespace tarnwick::platform
