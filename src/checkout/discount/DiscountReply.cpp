#include "checkout/discount/DiscountReply.h"

#include "checkout/host/Logger.h"
#include "platform/net/HttpResponse.h"

namespace tarnwick {

using platform::Json;

DiscountReply DiscountReply::read(const platform::HttpResponse& response)
{
    DiscountReply reply;
    if (response.failed()) {
        Logger::printLine(*response.error);
        reply.outcome = Outcome::transportFailure;
        return reply;
    }
    if (!response.body)
        return reply;
    const auto parsed = Json::parse(*response.body);
    if (!parsed) {
        Logger::printLine("Error catched");
        return reply;
    }
    if (parsed->isObject()) {
        reply.outcome = Outcome::answered;
        reply.object = *parsed;
    }
    return reply;
}

bool DiscountReply::accepted() const { return object["status"].boolean(); }

bool DiscountReply::hasMessage() const { return object["msg"].exists(); }

std::string DiscountReply::message() const { return object["msg"].optionalString().value_or(""); }

std::optional<std::string> DiscountReply::refusalText() const
{
    for (const char* key : { "error", "msg_desc" }) {
        const Json value = object[key];
        if (value.exists())
            return value.optionalString();
    }
    return genericRefusal;
}

std::optional<DiscountModeEntry> DiscountReply::modeEntry(const std::string& modeSelected) const
{
    return DiscountModeEntry::in(object, modeSelected);
}

std::string DiscountReply::discountDescription() const { return object["discount_desc"].optionalString().value_or(""); }

} // namespace tarnwick
