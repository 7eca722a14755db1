/*
 * Routes tasks to the current dispatcher according to a single flag; a queue object holds no tasks
 * itself, so copies are interchangeable.
 */
#include "platform/dispatch/DispatchQueue.h"

namespace tarnwick::platform {

DispatchQueue::DispatchQueue(bool isMain)
    : isMain_(isMain)
{
}

DispatchQueue DispatchQueue::main()
{
    return DispatchQueue(true);
}

DispatchQueue DispatchQueue::global()
{
    return DispatchQueue(false);
}

void DispatchQueue::async(Task task) const
{
    if (isMain_) {
        Dispatcher::current().postMain(std::move(task));
    } else {
        Dispatcher::current().postBackground(std::move(task));
    }
}

void DispatchQueue::asyncAfter(double seconds, Task task) const
{
    if (isMain_) {
        Dispatcher::current().postMainAfter(seconds, std::move(task));
        return;
    }
    // The dispatcher delays only main-queue tasks, so the wait ends there and the work then hops
    // to the background. `mutable` lets the captured task be moved out rather than copied.
    Dispatcher::current().postMainAfter(seconds, [task = std::move(task)]() mutable {
        Dispatcher::current().postBackground(std::move(task));
    });
}

} // namespace tarnwick::platform
