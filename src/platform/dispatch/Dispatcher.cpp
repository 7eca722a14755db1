/*
 * Keeps one process-wide dispatcher behind a mutex, with the Qt one as its initial value.
 */
#include "platform/dispatch/Dispatcher.h"

#include "platform/dispatch/QtDispatcher.h"

#include <mutex>

namespace tarnwick::platform {

namespace {
std::mutex& installMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Dispatcher>& installed()
{
    static std::shared_ptr<Dispatcher> dispatcher = std::make_shared<QtDispatcher>();
    return dispatcher;
}
} // namespace

Dispatcher& Dispatcher::current()
{
    std::lock_guard lock(installMutex());
    // The lock covers the lookup, not the use of the reference. Whoever installs another
    // dispatcher must keep the returned previous one alive until calls on it have ended.
    return *installed();
}

std::shared_ptr<Dispatcher> Dispatcher::install(std::shared_ptr<Dispatcher> dispatcher)
{
    std::lock_guard lock(installMutex());
    auto previous = installed();
    installed() = std::move(dispatcher);
    return previous;
}

} // namespace tarnwick::platform
