#pragma once

// Internal to the platform's network code: the completions of a transport's requests under way.
#include "platform/net/HttpTransport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace tarnwick::platform {

// What runs on the main thread once a request's outcome is known. An outcome travels to the main thread
// on its own, and its completion is looked up only when it arrives there: once dropped (the transport or
// the application ended), none runs, even with its outcome already on its way.
class PendingCompletions final : public std::enable_shared_from_this<PendingCompletions> {
public:
    using Report = std::function<void(HttpResponse)>;

    // Keeps `done` until its outcome arrives; what reports that outcome, once, from any thread. Nothing is
    // kept once everything was dropped.
    Report keep(HttpTransport::Done done);
    // Drops every completion kept and any kept later, unrun; they end on the main thread. Callable from any
    // thread; returns once a completion already running has ended, so that none runs after it.
    void dropAll();

private:
    void finish(std::uint64_t id, HttpResponse response);

    std::mutex mutex_;
    // Held while a completion is taken and run. Recursive: a completion may start a request or drop them all.
    std::recursive_mutex running_;
    std::map<std::uint64_t, HttpTransport::Done> waiting_;
    std::uint64_t next_ = 0;
    bool dropped_ = false;
};

} // namespace tarnwick::platform
