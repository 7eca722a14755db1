/*
 * Reads the session reply through one chain: `reply` turns a null payment or an empty
 * `payment_data` into a missing value, and the other readers look up members from there without
 * null checks. Charges for a mode pass through `modeCharges`, so the fee and the payable amount
 * follow the same switch.
 */
#include "checkout/modes/SessionReply.h"

#include "paywithtarnwick/Payment.h"

namespace tarnwick {

using platform::Json;

Json SessionReply::reply(const Payment* payment)
{
    return payment && payment->payment_data ? *payment->payment_data : Json::missing();
}

Json SessionReply::data(const Payment* payment, std::string_view key) { return reply(payment)["data"][key]; }

double SessionReply::orderAmount(const Payment* payment) { return data(payment, "amount").number(); }

bool SessionReply::isTdrOnCustomer(const Payment* payment) { return data(payment, "is_tdr_on_customer").boolean(); }

Json SessionReply::modeCharges(const Payment* payment, const std::string& paymentMode)
{
    // Listed charges are ignored while the merchant bears the fee, which sends `payableAmount` to
    // the order amount and `convenienceCharge` to 0.
    if (!isTdrOnCustomer(payment))
        return Json::missing();
    return data(payment, "possible_tdr")[paymentMode];
}

double SessionReply::payableAmount(const Payment* payment, const std::string& paymentMode)
{
    const Json charges = modeCharges(payment, paymentMode);
    // With an order of 100 and a listed `final_amount` of 111.8, the result is 111.8, or 100 if
    // the mode is not listed. A listed mode without `final_amount` reads as 0, since the fallback
    // depends on the entry alone.
    return charges.exists() ? charges["final_amount"].number() : orderAmount(payment);
}

double SessionReply::convenienceCharge(const Payment* payment, const std::string& paymentMode)
{
    return modeCharges(payment, paymentMode)["tarnwick_charge"].number();
}

bool SessionReply::isCancellationReasonEnabled(const Payment* payment)
{
    return data(payment, "is_cancellation_reason_enabled").boolean();
}

bool SessionReply::isSaveCardEnabled(const Payment* payment) { return data(payment, "enable_save_card").boolean(); }

bool SessionReply::isDiscountEnabled(const Payment* payment)
{
    return data(payment, "enable_discount_code").boolean();
}

std::optional<std::string> SessionReply::publicKey(const Payment* payment)
{
    const Json key = reply(payment)["public_key"];
    return key.exists() ? std::optional(key.string()) : std::nullopt;
}

std::optional<bool> SessionReply::couponStatus(const Payment* payment)
{
    const Json status = reply(payment)["coupon_status"];
    // A present false stays distinct from an absent member, so callers can treat the two
    // differently.
    return status.exists() ? std::optional(status.boolean()) : std::nullopt;
}

Json SessionReply::bankcodes(const Payment* payment) { return reply(payment)["bankcodes"]; }

} // namespace tarnwick
