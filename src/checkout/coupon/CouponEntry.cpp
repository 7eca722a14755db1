/*
 * Reads single members out of a coupon's JSON and turns a wrong type into an empty result, so that
 * callers need no type checks of their own.
 */
#include "checkout/coupon/CouponEntry.h"

#include "checkout/modes/LogoAddress.h"
#include "platform/foundation/AmountText.h"

#include <cmath>

namespace tarnwick {

using platform::Json;

namespace {
    // Whole numbers beyond this are no longer exact in a double.
    constexpr double largestExactWhole = 9007199254740992.0;
}

std::optional<std::int64_t> CouponEntry::id(const Json& entry)
{
    const Json member = entry["id"];
    // Integers are returned directly, without a detour through double that could round large ones.
    if (member.isInteger())
        return member.integer();
    const auto value = member.isNumber() ? member.optionalNumber()
        : member.isString()                 ? platform::AmountText::parse(member.string())
                                            : std::nullopt;
    // A text of "12" gives 12, while "12.5" gives nothing. NaN fails the comparison with itself
    // and infinity fails the size limit, so the cast below only meets values that fit.
    if (!value || std::trunc(*value) != *value || std::fabs(*value) > largestExactWhole)
        return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

double CouponEntry::amount(const Json& entry) { return entry["amount"].number(); }

std::string CouponEntry::amountText(const Json& entry) { return entry["amount"].string(); }

std::optional<platform::Url> CouponEntry::logoAddress(const Json& entry, std::string_view gatewayBase)
{
    const auto location = text(entry, "image_location");
    return location ? LogoAddress::onGateway(gatewayBase, *location) : std::nullopt;
}

std::optional<std::string> CouponEntry::text(const Json& entry, std::string_view key)
{
    const Json member = entry[key];
    return member.isString() ? std::optional(member.string()) : std::nullopt;
}

} // namespace tarnwick
