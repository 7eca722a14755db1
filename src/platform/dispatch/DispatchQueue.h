#pragma once

#include "platform/dispatch/Dispatcher.h"

namespace tarnwick::platform {

// The two queues the screens use: `DispatchQueue::main()` for all interface work and
// `DispatchQueue::global()` for work that must not block it.
class DispatchQueue {
public:
    static DispatchQueue main();
    static DispatchQueue global();

    // FIFO on the main queue; on the global queue, some time soon on another thread.
    void async(Task task) const;
    // Later by `seconds`; never runs inline, not even for 0 s, and cannot be cancelled.
    void asyncAfter(double seconds, Task task) const;

private:
    explicit DispatchQueue(bool isMain);
    bool isMain_;
};

} // namespace tarnwick::platform
