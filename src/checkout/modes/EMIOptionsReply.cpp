/*
 * Sorts the gateway's reply into one of four outcomes, so that the screen switches on a value and
 * never looks at the response itself.
 */
#include "checkout/modes/EMIOptionsReply.h"

#include "checkout/host/GatewayPost.h"
#include "checkout/host/Logger.h"
#include "platform/net/HttpResponse.h"

namespace tarnwick {

EMIOptionsReply EMIOptionsReply::read(const platform::HttpResponse& response)
{
    // The outcome starts as quiet, so every early return before the status is read reports that.
    EMIOptionsReply reply;
    if (response.failed()) {
        Logger::printLine("Unable to load data");
        Logger::printLine(*response.error);
        return reply;
    }
    if (!response.body)
        return reply;
    const auto object = GatewayPost::replyObject(response, "Unable to serialize data");
    if (!object)
        return reply;
    // Read before the status, because the refused and unlisted outcomes need it too.
    reply.message = (*object)["msg_desc"].optionalString();
    if (!(*object)["status"].boolean()) {
        reply.outcome = Outcome::refused;
        return reply;
    }
    auto banks = (*object)["data"].optionalArray();
    // An empty "data" list still counts as listed, with no banks.
    reply.outcome = banks ? Outcome::listed : Outcome::unlisted;
    if (banks)
        reply.banks = std::move(*banks);
    return reply;
}

} // namespace tarnwick
