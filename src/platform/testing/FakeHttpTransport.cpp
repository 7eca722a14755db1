/*
 * Matches each request's address against scripted parts and either replies from a script or keeps
 * the completion waiting until answer or dropWaiting removes it. The mutex guards the scripts, the
 * waiting list and the record of requests. Replies to scripted and to waiting requests both leave
 * through deliver, which posts the completion to the main queue after the lock is released.
 */
#include "platform/testing/FakeHttpTransport.h"

#include "platform/dispatch/DispatchQueue.h"

#include <algorithm>

namespace tarnwick::platform::testing {

// Serves later requests only: one that is already waiting stays so until answer is called.
void FakeHttpTransport::respond(std::string urlPart, HttpResponse response)
{
    std::lock_guard lock(mutex_);
    scripts_.push_back({ std::move(urlPart), std::move(response), false });
}

void FakeHttpTransport::respondAlways(std::string urlPart, HttpResponse response)
{
    std::lock_guard lock(mutex_);
    scripts_.push_back({ std::move(urlPart), std::move(response), true });
}

// The caller holds mutex_, which must not be locked again here. One-time scripts win whatever the
// order of registration: after respondAlways("/a", A) and respond("/a", B), the first request gets
// B and later ones get A.
std::optional<HttpResponse> FakeHttpTransport::scripted(const std::string& url)
{
    const auto fits = [&](const Script& s, bool always) {
        return s.always == always && url.find(s.urlPart) != std::string::npos;
    };
    const auto once = std::find_if(scripts_.begin(), scripts_.end(), [&](const Script& s) { return fits(s, false); });
    if (once != scripts_.end()) {
        // Moved out before erase destroys the script that holds it.
        auto response = std::move(once->response);
        scripts_.erase(once);
        return response;
    }
    const auto always = std::find_if(scripts_.begin(), scripts_.end(), [&](const Script& s) { return fits(s, true); });
    if (always != scripts_.end()) {
        return always->response;
    }
    return std::nullopt;
}

void FakeHttpTransport::deliver(Done done, HttpResponse response)
{
    DispatchQueue::main().async([done = std::move(done), response = std::move(response)] { done(response); });
}

void FakeHttpTransport::start(HttpRequest request, Done done)
{
    std::unique_lock lock(mutex_);
    requests_.push_back(request);
    auto response = scripted(request.url.text());
    if (!response) {
        // Still under the lock that covered the search for a script, so answer cannot run between
        // the two and miss this request.
        waiting_.push_back({ request.url.text(), std::move(done) });
        return;
    }
    lock.unlock();
    deliver(std::move(done), std::move(*response));
}

bool FakeHttpTransport::answer(HttpResponse response, const std::string& urlPart)
{
    std::unique_lock lock(mutex_);
    // Searches from the front, where the oldest request stands; an empty part is found in every
    // address.
    const auto found = std::find_if(waiting_.begin(), waiting_.end(),
        [&](const Waiting& w) { return w.url.find(urlPart) != std::string::npos; });
    if (found == waiting_.end()) {
        return false;
    }
    auto done = std::move(found->done);
    waiting_.erase(found);
    lock.unlock();
    deliver(std::move(done), std::move(response));
    return true;
}

std::size_t FakeHttpTransport::waitingCount() const
{
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void FakeHttpTransport::dropWaiting()
{
    // Ended outside the lock: what a completion holds may start a request as it goes.
    std::deque<Waiting> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(waiting_);
    }
}

std::vector<HttpRequest> FakeHttpTransport::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

} // namespace tarnwick::platform::testing
