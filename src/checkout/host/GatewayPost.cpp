/*
 * Carries a form to the gateway and reads the answer. send() checks the address, builds the
 * request with makeRequest() and hands it to the shared client; a screen can wrap its completion
 * in whileAlive() and pass the response to replyObject(). A refused address reaches the same
 * completion, so callers need one path for failures.
 */
#include "checkout/host/GatewayPost.h"

#include "checkout/host/Logger.h"
#include "platform/dispatch/DispatchQueue.h"

namespace tarnwick {

using platform::HttpResponse;
using platform::Json;

namespace {

constexpr const char* notInTheClear = "Refused to send form data in the clear: the gateway address must use https.";

} // namespace

void GatewayPost::send(const std::string& address, const FormParameters& parameters,
    platform::HttpClient::Completion completion, Headers headers)
{
    auto url = platform::Url::parse(address);
    if (!url || !url->isHttp() || !url->carriesFormDataSafely()) {
        // Form data never travels in the clear beyond this machine, whatever address was handed in.
        auto refusal = url && url->isHttp() ? HttpResponse::failure(notInTheClear) : HttpResponse::unsupportedUrl();
        // The refusal is queued, not delivered here, so send() does not call the completion from
        // inside itself.
        platform::DispatchQueue::main().async(
            [completion = std::move(completion), refusal = std::move(refusal)] { completion(refusal); });
        return;
    }
    Logger::printLine("requesting data");
    platform::HttpClient::shared().send(makeRequest(std::move(*url), parameters, headers), std::move(completion));
}

platform::HttpRequest GatewayPost::makeRequest(platform::Url url, const FormParameters& parameters, Headers headers)
{
    platform::HttpRequest request(std::move(url), "POST");
    if (headers == Headers::contentTypeOnly) {
        request.setValue("application/x-www-form-urlencoded", "Content-Type");
    } else {
        request.setValue("application/x-www-form-urlencoded; charset=utf-8", "Content-Type");
        request.setValue("application/json; charset=utf-8", "Accept");
    }
    setBodyContent(request, parameters);
    return request;
}

// Only the body is examined: an HTTP error whose body is a JSON object still yields that object.
std::optional<Json> GatewayPost::replyObject(const HttpResponse& response, const char* notObjectNote)
{
    // A missing body ends in the same note as one that does not parse.
    const auto parsed = response.body ? Json::parse(*response.body) : std::nullopt;
    if (!parsed) {
        Logger::printLine("Error catched");
        return std::nullopt;
    }
    if (!parsed->isObject()) {
        Logger::printLine(notObjectNote);
        return std::nullopt;
    }
    return parsed;
}

} // namespace tarnwick
