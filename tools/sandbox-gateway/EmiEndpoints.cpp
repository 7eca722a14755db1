/*
 * Answers which banks offer instalments on an amount and what each plan costs per month. A request
 * must name a known session and carry a positive amount that reaches the profile's minimum.
 * `offeredBanks` then turns the profile's bank list into the reply's form, working out the plans
 * of each bank on that amount. Malformed banks and plans in the profile are skipped, so one bad
 * entry does not spoil the whole list.
 */
#include "EmiEndpoints.h"

#include "MerchantProfile.h"
#include "SandboxGateway.h"
#include "platform/foundation/AmountText.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace tarnwick::sandbox {

namespace {

    using Json = nlohmann::ordered_json;
    using platform::AmountText;

    GatewayReply refusal(const std::string& description)
    {
        return GatewayReply::json(Json { { "status", false }, { "msg_desc", description } });
    }

    // The whole text must be a number above zero: "12abc", "0", "-5" and empty text give nothing.
    // Writing the test as !(value > 0) also turns away NaN, which `from_chars` can parse.
    std::optional<double> parseAmount(const std::string& text)
    {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !(value > 0))
            return std::nullopt;
        return value;
    }

    // The member `name` of `object` when it is an array, else an empty array.
    Json arrayOf(const Json& object, const char* name)
    {
        // `find` on JSON that is not an object gives `end()`, so such a value also yields the
        // empty array.
        const auto found = object.find(name);
        return found != object.end() && found->is_array() ? *found : Json::array();
    }

    // One instalment of a loan of `amount` over `months` at `ratePercent` a year, interest on the balance.
    double instalment(double amount, int months, double ratePercent)
    {
        const double monthly = ratePercent / 1200;
        // Without interest `growth` would be 1 and the formula below would divide zero by zero.
        if (monthly == 0)
            return amount / months;
        // For 12000 over 12 months at 12 percent, `monthly` is 0.01 and `growth` about 1.1268,
        // which gives an instalment of about 1066.19.
        const double growth = std::pow(1 + monthly, months);
        return amount * monthly * growth / (growth - 1);
    }

    Json plans(const Json& bank, double amount)
    {
        Json emis = Json::array();
        for (const auto& plan : arrayOf(bank, "plans")) {
            // A plan that is not an object, or has no months, counts as 0 months and is skipped,
            // which also keeps `instalment` from dividing by zero.
            const int months = plan.is_object() ? plan.value("months", 0) : 0;
            if (months < 1)
                continue;
            const double rate = plan.value("rate", 0.0);
            emis.push_back({ { "description", std::to_string(months) + " months EMI" },
                { "rate_of_interest", AmountText::twoDecimals(rate) }, { "emi_amount", AmountText::twoDecimals(instalment(amount, months, rate)) },
                { "emi_tenure", std::to_string(months) } });
        }
        return emis;
    }

    GatewayReply emiOptions(SandboxGateway& gateway, const GatewayRequest& request)
    {
        if (!gateway.sessions().find(request.field("access_key")))
            return refusal("Invalid access key");
        const auto amount = parseAmount(request.field("amount"));
        if (!amount)
            return refusal("Invalid amount");
        const Json& emi = gateway.profile().emiOptions();
        const double minimum = emi.value("minimum_amount", 0.0);
        // An amount equal to the minimum passes. A profile without a minimum sets no lower limit.
        if (*amount < minimum)
            return refusal("EMI is available on amounts of " + AmountText::twoDecimals(minimum) + " and above");
        return GatewayReply::json(
            Json { { "status", true }, { "data", EmiEndpoints::offeredBanks(gateway.profile(), *amount) }, { "msg_desc", "" } });
    }

} // namespace

// The minimum amount is not checked here but in `emiOptions`, so other callers must do it
// themselves. A bank with no usable plan is still listed, with empty "emis".
Json EmiEndpoints::offeredBanks(const MerchantProfile& profile, double amount)
{
    Json banks = Json::array();
    for (const auto& bank : arrayOf(profile.emiOptions(), "banks")) {
        if (!bank.is_object())
            continue;
        banks.push_back({ { "display_name", bank.value("display_name", "") }, { "bank_logo", bank.value("bank_logo", "NA") },
            { "bank_code", bank.value("bank_code", "") }, { "emis", plans(bank, amount) } });
    }
    return banks;
}

void EmiEndpoints::install(SandboxGateway& gateway)
{
    gateway.addRoute("POST", emiOptionsPath, [&gateway](const GatewayRequest& request) { return emiOptions(gateway, request); });
}

} // namespace tarnwick::sandbox
