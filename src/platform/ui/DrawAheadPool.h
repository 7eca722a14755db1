#pragma once

// A few threads that draw what a screen will need before it asks (internal to the platform layer).
//
// The main thread never waits for them: work posted here must be optional, something the main thread
// does itself when it is not done yet, and must never hold a lock the main thread waits for while it
// works. The threads are made once, on the first post, by one another, so the caller pays for one.
#include <functional>

namespace tarnwick::platform {

class DrawAheadPool {
public:
    // Main thread only. Without a GUI application nothing is drawn ahead: the task is dropped.
    static void post(std::function<void()> task);
    // Makes the threads, and readies Qt's own drawing threads, ahead of the first screen.
    static void prepare();
    // Returns when everything posted so far has run.
    static void waitForDone();
};

} // namespace tarnwick::platform
