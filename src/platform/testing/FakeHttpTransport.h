#pragma once

#include "platform/net/HttpTransport.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace tarnwick::platform::testing {

// An in-process transport for unit tests. It records every request and answers from a script:
// a request whose address contains a scripted part gets that reply; any other request waits
// until the test answers it, so tests choose the order in which replies arrive. Replies are
// handed over through the main queue, so they run on virtual time, never inside the call that
// started the request.
class FakeHttpTransport final : public HttpTransport {
public:
    // Answers the next request whose address contains `urlPart` (scripts are used in the order given).
    void respond(std::string urlPart, HttpResponse response);
    // Answers every request whose address contains `urlPart`, after the one-time scripts.
    void respondAlways(std::string urlPart, HttpResponse response);

    // Answers the oldest waiting request whose address contains `urlPart` (any, when empty);
    // false when none waits.
    bool answer(HttpResponse response, const std::string& urlPart = "");
    std::size_t waitingCount() const;
    // Drops every waiting request unanswered, as a real transport does when it ends.
    void dropWaiting();

    // Every request started, in order.
    std::vector<HttpRequest> requests() const;

    void start(HttpRequest request, Done done) override;

private:
    struct Script {
        std::string urlPart;
        HttpResponse response;
        bool always;
    };
    struct Waiting {
        std::string url;
        Done done;
    };

    std::optional<HttpResponse> scripted(const std::string& url);
    static void deliver(Done done, HttpResponse response);

    mutable std::mutex mutex_;
    std::deque<Script> scripts_;
    std::deque<Waiting> waiting_;
    std::vector<HttpRequest> requests_;
};

} // namespace tarnwick::platform::testing
