/*
 * Sorts the response step by step, a failed request first, then a missing body, unreadable JSON
 * and a non-object, so that the fields are read from an object alone.
 */
#include "checkout/upi/OlaEligibilityReply.h"

#include "checkout/host/Logger.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpResponse.h"

namespace tarnwick {

OlaEligibilityReply OlaEligibilityReply::read(const platform::HttpResponse& response)
{
    if (response.failed())
        return { Outcome::failed, *response.error };
    // The empty braces keep the member defaults: failed, with no text.
    if (!response.body)
        return {};
    const auto parsed = platform::Json::parse(*response.body);
    if (!parsed) {
        Logger::printLine("Error catched");
        return { Outcome::failed, "The data couldn't be read because it isn't in the correct format." };
    }
    if (!parsed->isObject())
        return {};
    // The match is exact: the text "true" is eligible, "TRUE" is notEligible.
    const bool eligible = (*parsed)["status"].string() == "true";
    return { eligible ? Outcome::eligible : Outcome::notEligible, (*parsed)["message"].string() };
}

} // namespace tarnwick
