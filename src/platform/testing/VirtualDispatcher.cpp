/*
 * Keeps posted tasks in a map and runs them on the thread that calls runUntilIdle() or advance().
 * The mutex guards clock and queue but is released while a task runs, so a task can post more work
 * or read the time.
 */
#include "platform/testing/VirtualDispatcher.h"

#include <algorithm>

namespace tarnwick::platform::testing {

VirtualDispatcher::VirtualDispatcher(double startTime)
    : now_(startTime)
{
}

void VirtualDispatcher::post(double due, Task task)
{
    std::lock_guard lock(mutex_);
    // The sequence number keeps tasks with equal due times apart and in posting order.
    queue_.emplace(Key { due, sequence_++ }, std::move(task));
}

void VirtualDispatcher::postMain(Task task)
{
    post(now(), std::move(task));
}

void VirtualDispatcher::postMainAfter(double seconds, Task task)
{
    post(now() + std::max(0.0, seconds), std::move(task));
}

void VirtualDispatcher::postBackground(Task task)
{
    postMain(std::move(task));
}

double VirtualDispatcher::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

bool VirtualDispatcher::runNextDueBy(double limit)
{
    Task task;
    {
        std::lock_guard lock(mutex_);
        auto next = queue_.begin();
        if (next == queue_.end() || next->first.first > limit) {
            return false;
        }
        // An overdue task, as after jumpForward(), must not turn the clock back.
        now_ = std::max(now_, next->first.first);
        task = std::move(next->second);
        queue_.erase(next);
    }
    task();
    return true;
}

void VirtualDispatcher::runUntilIdle()
{
    while (runNextDueBy(now())) {
    }
}

void VirtualDispatcher::advance(double seconds)
{
    const double target = now() + seconds;
    // From 100, advance(5) runs a task due at 102 with the clock at 102, and one it posts for 104;
    // a task due at 107 stays queued and the clock ends at 105.
    while (runNextDueBy(target)) {
    }
    {
        std::lock_guard lock(mutex_);
        now_ = std::max(now_, target);
    }
    runUntilIdle();
}

void VirtualDispatcher::jumpForward(double seconds)
{
    std::lock_guard lock(mutex_);
    now_ += seconds;
}

std::size_t VirtualDispatcher::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

VirtualTime::VirtualTime()
    : dispatcher_(std::make_shared<VirtualDispatcher>())
    , previous_(Dispatcher::install(dispatcher_))
{
}

VirtualTime::~VirtualTime()
{
    Dispatcher::install(previous_);
}

} // namespace tarnwick::platform::testing
