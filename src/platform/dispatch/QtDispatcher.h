#pragma once

#include "platform/dispatch/Dispatcher.h"

namespace tarnwick::platform {

// The application's dispatcher: the Qt event loop of the QCoreApplication and Qt's global thread pool.
class QtDispatcher final : public Dispatcher {
public:
    void postMain(Task task) override;
    void postMainAfter(double seconds, Task task) override;
    void postBackground(Task task) override;
    double now() const override;
};

} // namespace tarnwick::platform
