#pragma once

#include "platform/dispatch/Dispatcher.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace tarnwick::platform::testing {

// Virtual time for unit tests: nothing runs until the test says so, and time moves only when the
// test moves it. Background work runs on the same queue, in order, so every run is repeatable.
class VirtualDispatcher final : public Dispatcher {
public:
    explicit VirtualDispatcher(double startTime = 1'800'000'000.0);

    void postMain(Task task) override;
    void postMainAfter(double seconds, Task task) override;
    void postBackground(Task task) override;
    double now() const override;

    // Runs every task that is due now, including the ones those tasks post for now.
    void runUntilIdle();
    // Moves the clock forward by `seconds`, running every task that falls due on the way, in time order.
    void advance(double seconds);
    // Moves the clock forward without running anything, as a suspended device would wake up.
    void jumpForward(double seconds);
    // Tasks posted and not yet run.
    std::size_t pendingCount() const;

private:
    using Key = std::pair<double, std::uint64_t>;
    void post(double due, Task task);
    bool runNextDueBy(double limit);

    mutable std::mutex mutex_;
    std::map<Key, Task> queue_;
    std::uint64_t sequence_ = 0;
    double now_;
};

// Installs a VirtualDispatcher for the lifetime of the object and restores the previous one after.
class VirtualTime {
public:
    VirtualTime();
    ~VirtualTime();
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    VirtualDispatcher& operator*() const { return *dispatcher_; }
    VirtualDispatcher* operator->() const { return dispatcher_.get(); }

private:
    std::shared_ptr<VirtualDispatcher> dispatcher_;
    std::shared_ptr<Dispatcher> previous_;
};

} // namespace tarnwick::platform::testing
