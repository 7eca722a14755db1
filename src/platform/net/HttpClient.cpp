/*
 * Sends requests through a replaceable transport and brings each outcome back on the main queue.
 * `get`, `post` and `download` only fill in an `HttpRequest`; `send` takes the transport with its
 * hold, caps the deadline and wraps the completion. One mutex guards transport, hold and deadline,
 * and is released before the transport starts.
 */
#include "platform/net/HttpClient.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/CurlHttpTransport.h"

#include <algorithm>

namespace tarnwick::platform {

HttpClient& HttpClient::shared()
{
    static HttpClient client(std::make_shared<CurlHttpTransport>());
    return client;
}

HttpClient::HttpClient(std::shared_ptr<HttpTransport> transport)
    : transport_(std::move(transport))
{
}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpTransport> HttpClient::setTransport(std::shared_ptr<HttpTransport> transport)
{
    std::lock_guard lock(mutex_);
    // The outgoing transport goes into the old hold before a new hold takes its place: requests
    // under way share the old one and so keep their transport alive.
    hold_->replaced = transport_;
    hold_ = std::make_shared<Hold>();
    std::swap(transport_, transport);
    return transport;
}

std::pair<std::shared_ptr<HttpTransport>, std::shared_ptr<HttpClient::Hold>> HttpClient::carrier() const
{
    // Both are read under one lock: a swap between two reads could pair the old transport with the
    // new hold, which would not keep it alive.
    std::lock_guard lock(mutex_);
    return { transport_, hold_ };
}

void HttpClient::setDeadline(double seconds)
{
    std::lock_guard lock(mutex_);
    deadlineSeconds_ = seconds;
}

double HttpClient::deadline() const
{
    std::lock_guard lock(mutex_);
    return deadlineSeconds_;
}

void HttpClient::send(HttpRequest request, Completion completion) const
{
    auto [transport, hold] = carrier();
    // The completion travels with the request, not with this client, so either may go first; so does the
    // hold on its transport, which may be replaced meanwhile. The size cap holds whatever the transport
    // did with it.
    auto deliver = [maxBytes = request.maxBodyBytes, completion = std::move(completion), hold = std::move(hold)](
                       HttpResponse response) {
        // A body of exactly `maxBytes` passes; one byte more turns even a 200 answer into a
        // failure.
        if (response.body && response.body->size() > maxBytes)
            response = HttpResponse::tooLarge(maxBytes);
        DispatchQueue::main().async([completion, response = std::move(response)] { completion(response); });
    };
    if (!request.url.isHttp()) {
        deliver(HttpResponse::unsupportedUrl());
        return;
    }
    // A request's 60 seconds under a client limit of 20 goes out as 20.
    request.deadlineSeconds = std::min(request.deadlineSeconds, deadline());
    transport->start(std::move(request), std::move(deliver));
}

void HttpClient::post(const Url& url, Headers headers, std::string body, Completion completion) const
{
    HttpRequest request(url, "POST");
    request.headers = std::move(headers);
    request.body = std::move(body);
    send(std::move(request), std::move(completion));
}

void HttpClient::get(const Url& url, Completion completion) const
{
    send(HttpRequest(url), std::move(completion));
}

void HttpClient::download(const Url& url, Completion completion, std::size_t maxBytes) const
{
    HttpRequest request(url);
    request.maxBodyBytes = maxBytes;
    request.lane = HttpRequest::Lane::download;
    send(std::move(request), std::move(completion));
}

} // namespace tarnwick::platform
