#pragma once

#include "platform/foundation/Json.h"
#include "platform/net/Url.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// One cashback coupon as the session reply's "coupons" array offers it: an object with "id", "title",
// "brand", "amount" (its worth in rupees), "image_location" (the logo's address) and "tnc". Entries that
// are no object, or lack a member, read as empty.
class CouponEntry {
public:
    // The id that the record keeps for a chosen coupon: a whole number, given as a number or as a text
    // spelling one. Nothing for anything else: such a coupon cannot be chosen, since every entry without
    // an id would otherwise stand for the same choice.
    static std::optional<std::int64_t> id(const platform::Json& entry);
    // The worth for the budget: a number, or a text spelling one; anything else counts as 0.
    static double amount(const platform::Json& entry);
    // The worth as the row shows it: a text as it is ("100.50"), a number in decimal ("100").
    static std::string amountText(const platform::Json& entry);
    // The logo's address: "image_location" encoded once, when it lies on the gateway at `gatewayBase`.
    static std::optional<platform::Url> logoAddress(const platform::Json& entry, std::string_view gatewayBase);
    // A member that is a JSON text; nothing for anything else.
    static std::optional<std::string> text(const platform::Json& entry, std::string_view key);
};

} // namespace tarnwick
