#include "platform/net/PendingCompletions.h"

#include "platform/dispatch/TeardownAnchor.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace tarnwick::platform {

PendingCompletions::Report PendingCompletions::keep(HttpTransport::Done done)
{
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        if (dropped_)
            return [](HttpResponse) { };
        id = next_++;
        waiting_.emplace(id, std::move(done));
    }
    return [self = shared_from_this(), id](HttpResponse response) {
        TeardownAnchor::post([self, id, response = std::move(response)]() mutable { self->finish(id, std::move(response)); });
    };
}

void PendingCompletions::dropAll()
{
    auto dropped = std::make_shared<std::map<std::uint64_t, HttpTransport::Done>>();
    {
        std::lock_guard lock(mutex_);
        dropped_ = true;
        dropped->swap(waiting_);
    }
    // One taken out just before may be running on the main thread: the drop ends after it.
    running_.lock();
    running_.unlock();
    // The completions hold what their screens hold, which may only end where the screens live.
    auto* application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() != application->thread())
        TeardownAnchor::post([dropped = std::move(dropped)] { });
}

void PendingCompletions::finish(std::uint64_t id, HttpResponse response)
{
    std::lock_guard running(running_);
    HttpTransport::Done done;
    {
        std::lock_guard lock(mutex_);
        const auto found = waiting_.find(id);
        if (found == waiting_.end())
            return;
        done = std::move(found->second);
        waiting_.erase(found);
    }
    done(std::move(response));
}

} // namespace tarnwick::platform
