#pragma once

#include "platform/foundation/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

class Payment;

// The members of the gateway's session reply that the payment screens read, with their defaults: a
// missing record, reply, "data" object or member reads as missing, 0, false or nothing. Amounts are
// doubles, read through the number view (a number, or a text spelling one).
class SessionReply {
public:
    // The whole reply; missing without a record or reply.
    static platform::Json reply(const Payment* payment);
    // A member of the reply's "data" object; missing when "data" is no object.
    static platform::Json data(const Payment* payment, std::string_view key);

    // "data"."amount": the order amount.
    static double orderAmount(const Payment* payment);
    // "data"."is_tdr_on_customer": the customer bears the convenience fee.
    static bool isTdrOnCustomer(const Payment* payment);
    // What the customer pays with `paymentMode`: the mode's "final_amount" in "possible_tdr" when the
    // customer bears the fee and the mode is listed there, else the order amount.
    static double payableAmount(const Payment* payment, const std::string& paymentMode);
    // The mode's "tarnwick_charge" in "possible_tdr" when the customer bears the fee, else 0.
    static double convenienceCharge(const Payment* payment, const std::string& paymentMode);

    static bool isCancellationReasonEnabled(const Payment* payment);
    static bool isSaveCardEnabled(const Payment* payment);
    static bool isDiscountEnabled(const Payment* payment);
    // The reply's "public_key" as text; nothing when it is missing.
    static std::optional<std::string> publicKey(const Payment* payment);
    // The reply's "coupon_status"; nothing when it is missing.
    static std::optional<bool> couponStatus(const Payment* payment);
    // The reply's "bankcodes": bank code -> bank entry.
    static platform::Json bankcodes(const Payment* payment);

private:
    static platform::Json modeCharges(const Payment* payment, const std::string& paymentMode);
};

} // namespace tarnwick
