#include "platform/net/HttpClient.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/QtHttpTransport.h"

namespace tarnwick::platform {

HttpClient& HttpClient::shared()
{
    static HttpClient client(std::make_shared<QtHttpTransport>());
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
    std::swap(transport_, transport);
    return transport;
}

std::shared_ptr<HttpTransport> HttpClient::transport() const
{
    std::lock_guard lock(mutex_);
    return transport_;
}

void HttpClient::send(HttpRequest request, Completion completion) const
{
    // The completion travels with the request, not with this client, so either may go first.
    auto deliver = [completion = std::move(completion)](HttpResponse response) {
        DispatchQueue::main().async([completion, response = std::move(response)] { completion(response); });
    };
    if (!request.url.isHttp()) {
        deliver(HttpResponse::unsupportedUrl());
        return;
    }
    transport()->start(std::move(request), std::move(deliver));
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
    // The cap holds whatever the transport did with it.
    send(std::move(request), [maxBytes, completion = std::move(completion)](const HttpResponse& response) {
        if (response.body && response.body->size() > maxBytes) {
            completion(HttpResponse::tooLarge(maxBytes));
            return;
        }
        completion(response);
    });
}

} // namespace tarnwick::platform
