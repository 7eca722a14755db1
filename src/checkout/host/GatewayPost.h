#pragma once

#include "checkout/host/setBodyContent.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpResponse.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

// How every gateway post of the checkout travels: POST on the shared session, the form body, the
// two header fields, the platform's time-out, no retry. Replies are read as JSON objects.
class GatewayPost {
public:
    // The header fields of a post: the form type with its charset and JSON accepted, or (the discount
    // list's post) only the form type, with no charset.
    enum class Headers { formAndJson, contentTypeOnly };

    // Writes "requesting data" and starts the post; `completion` runs once on the main queue.
    // An address that does not parse completes as an unsupported address; one that would carry the
    // form in the clear off this machine (http to a host that is not loopback) fails unsent.
    static void send(const std::string& address, const FormParameters& parameters,
        platform::HttpClient::Completion completion, Headers headers = Headers::formAndJson);

    // A completion that holds `receiver` (a screen) weakly and hands it the reply only while it is
    // still there: a request never keeps its screen alive, and the reply to a screen that has gone is
    // dropped.
    template <class Receiver, class Handler>
    static platform::HttpClient::Completion whileAlive(const std::shared_ptr<Receiver>& receiver, Handler handler)
    {
        return [weak = std::weak_ptr<Receiver>(receiver), handler = std::move(handler)](
                   const platform::HttpResponse& response) {
            if (const auto alive = weak.lock())
                handler(*alive, response);
        };
    }

    // The POST to `url` with its header fields and the form body.
    static platform::HttpRequest makeRequest(
        platform::Url url, const FormParameters& parameters, Headers headers = Headers::formAndJson);

    // The reply as a JSON object. Nothing when there is no body, it is not JSON (console note
    // "Error catched") or it is JSON but no object (console note `notObjectNote`).
    static std::optional<platform::Json> replyObject(const platform::HttpResponse& response,
        const char* notObjectNote = "Error catched");
};

} // namespace tarnwick
