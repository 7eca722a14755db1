#pragma once

#include <functional>

class QObject;

namespace tarnwick::platform {

// An object of the main thread that goes as the application starts to end, in a post routine of its
// destructor, before the application's widgets. What is parented to it (network managers and their open
// replies) and what is queued with it (main-queue tasks, delayed tasks) ends there, together with
// whatever those hold (screens and their widgets), while the widget system still stands. Parented to
// the application itself, they would go only after the widgets, or wait on them.
class TeardownAnchor {
public:
    // The anchor, made on first use; nothing once the application has started to end, or before it exists.
    static QObject* object();
    // Queues `task` for the main thread from any thread, in the order posted. Once the application has
    // started to end the task is dropped.
    static void post(std::function<void()> task);
};

} // namespace tarnwick::platform
