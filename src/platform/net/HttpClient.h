#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::platform {

class HttpTransport;

// The URL session of the screens. Every completion runs later on the main queue (never inside
// the call that started the request), so it may touch the interface; it should hold its screen
// weakly when the screen may close first. Only http and https addresses are fetched: others fail
// at once with "unsupported URL". TLS peers and host names are always verified. Redirects are followed,
// twenty at most, never from https to http, and a body follows one in the clear only to a loopback host.
// Every request ends in bounded time and memory: by its deadline (or the client's, whichever is sooner),
// redirects included, as timed out, and past its size cap as too large.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // The process's session, on the real transport until another is installed.
    static HttpClient& shared();

    explicit HttpClient(std::shared_ptr<HttpTransport> transport);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Replaces the transport for the requests started afterwards; gives back the previous one. The
    // requests under way keep the one they went out on until they end, so that none loses its completion.
    std::shared_ptr<HttpTransport> setTransport(std::shared_ptr<HttpTransport> transport);

    // The longest any request of this client may take from its start; a request's own shorter
    // deadline still holds. Callable from any thread.
    void setDeadline(double seconds);
    double deadline() const;

    // Starts the request and returns at once. Callable from any thread.
    void send(HttpRequest request, Completion completion) const;
    void post(const Url& url, Headers headers, std::string body, Completion completion) const;
    void get(const Url& url, Completion completion) const;

    // Gets the whole resource (logos, coupon images) like `get`, on the download lane, failing with a
    // description once the body exceeds `maxBytes`.
    static constexpr std::size_t defaultMaxDownloadBytes = 4 * 1024 * 1024;
    void download(const Url& url, Completion completion, std::size_t maxBytes = defaultMaxDownloadBytes) const;

private:
    // What every request of the transport in use holds; once that transport is replaced, it keeps it
    // for as long as one of them is under way. The transport holds the requests' completions in turn:
    // that loop ends as the last of them does, which a transport's deadline or its end bounds.
    struct Hold {
        std::shared_ptr<HttpTransport> replaced;
    };

    // The transport for a request starting now, and the hold the request keeps on it.
    std::pair<std::shared_ptr<HttpTransport>, std::shared_ptr<Hold>> carrier() const;

    mutable std::mutex mutex_;
    std::shared_ptr<HttpTransport> transport_;
    std::shared_ptr<Hold> hold_ = std::make_shared<Hold>();
    double deadlineSeconds_ = HttpRequest::defaultDeadlineSeconds;
};

} // namespace tarnwick::platform
