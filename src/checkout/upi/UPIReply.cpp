/*
 * Reads a gateway's HTTP response in three stages: whether any answer came, whether its body
 * parses, and whether the result is an object. `read` starts from a failed reply and clears
 * `failed` only for an object, so each early return leaves a failure. The accessors then look only
 * at `object`.
 */
#include "checkout/upi/UPIReply.h"

#include "checkout/host/Logger.h"
#include "platform/net/HttpResponse.h"

#include <algorithm>

namespace tarnwick {

UPIReply UPIReply::read(const platform::HttpResponse& response)
{
    UPIReply reply;
    if (response.failed()) {
        Logger::printLine(*response.error);
        reply.failure = response.error;
        reply.lost = true;
        return reply;
    }
    // An answer without a body counts as failed but not `lost`, and carries no description.
    if (!response.body)
        return reply;
    std::string error;
    const auto parsed = platform::Json::parse(*response.body, &error);
    if (!parsed || !(parsed->isObject() || parsed->isArray())) {
        Logger::printLine("Error catched");
        reply.failure = "The data couldn't be read because it isn't in the correct format.";
        return reply;
    }
    // A top-level array is valid JSON yet stays failed with no description, since no "status" can
    // be looked up in it by name.
    if (parsed->isObject()) {
        reply.failed = false;
        reply.object = *parsed;
    }
    return reply;
}

bool UPIReply::saysNoRequest() const
{
    std::string error = object["error"].string();
    // ASCII only, whatever the host's locale.
    std::transform(error.begin(), error.end(), error.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return error.find("no collect request") != std::string::npos;
}

platform::Json UPIReply::paymentResponse() const
{
    const platform::Json outcome = object["payment_response"];
    return outcome.isObject() ? outcome : platform::Json::emptyObject();
}

std::string UPIReply::paymentResponseText() const { return paymentResponse().compact(); }

} // namespace tarnwick
