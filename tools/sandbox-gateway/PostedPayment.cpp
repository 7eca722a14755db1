/*
 * Decides whether a posted bank form is refused, and whether a card payment is settled without
 * asking the customer. The form as a whole is checked first, then the details of the chosen
 * payment mode, and the first failed check supplies the reply. Sessions, profile, keys and stored
 * cards are only read, and are looked up afresh by the access key in the form. The mode checks
 * count on the form checks having passed, so their order matters.
 */
#include "PostedPayment.h"

#include "EmiEndpoints.h"
#include "GatewayKeyPair.h"
#include "GatewaySessions.h"
#include "MerchantProfile.h"
#include "StoredCards.h"
#include "platform/foundation/AmountText.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <set>

namespace tarnwick::sandbox {

namespace {

    using Json = nlohmann::ordered_json;

    // These four groups decide which checks an option gets. An option in none of them is refused,
    // and the wallet group has no mode check of its own.
    const std::set<std::string> bankOptions { "netbankingview", "cashcardview", "debitatmview" };
    const std::set<std::string> cardOptions { "debitcardview", "creditcardview", "emiview" };
    const std::set<std::string> savedCardOptions { "savedcardview" };
    // The wallet that the gateway approved beforehand pays on the bank's page like a bank.
    const std::set<std::string> walletOptions { "olaview" };

    Json failure(const std::string& errorStatus, const std::string& message)
    {
        return Json { { "flag", 1 }, { "status", "failure" }, { "error_status", errorStatus },
            { "error_Message", message } };
    }

    bool allDigits(const std::string& text)
    {
        // The empty test is needed because all_of is true for an empty range, and std::stoi would
        // later throw on such text.
        return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    }

    bool passesLuhn(const std::string& number)
    {
        // From the right, each second digit is doubled, less 9 when that exceeds 9. For "18" the
        // sum is 8 + 2 = 10, which passes. Callers must make sure that the text holds digits only.
        int sum = 0;
        bool doubled = false;
        for (auto it = number.rbegin(); it != number.rend(); ++it) {
            int digit = *it - '0';
            if (doubled && (digit *= 2) > 9)
                digit -= 9;
            sum += digit;
            doubled = !doubled;
        }
        return sum % 10 == 0;
    }

    // "MM/YYYY" (or "MM/YY", as cards without a CVV send it) for this month or later.
    bool isFutureExpiry(const std::string& expiry)
    {
        // The size is tested first, so reading index 2 and cutting from index 3 stay inside the
        // text.
        const bool shape = (expiry.size() == 7 || expiry.size() == 5) && expiry[2] == '/';
        if (!shape || !allDigits(expiry.substr(0, 2)) || !allDigits(expiry.substr(3)))
            return false;
        const int month = std::stoi(expiry.substr(0, 2));
        const int year = std::stoi(expiry.substr(3)) + (expiry.size() == 5 ? 2000 : 0);
        const std::time_t now = std::time(nullptr);
        std::tm today {};
        gmtime_r(&now, &today);
        // Counting in months makes the comparison work across years: 12/2025 is 24312 and 01/2026
        // is 24313. The current month, taken in UTC, is still accepted.
        const int current = (today.tm_year + 1900) * 12 + today.tm_mon + 1;
        return month >= 1 && month <= 12 && year * 12 + month >= current;
    }

    // A card without a CVV (the box ticked) sends "0"; otherwise three or four digits.
    bool isUsableCvv(const std::string& cvv, bool withoutCvv)
    {
        return withoutCvv ? cvv == "0" : allDigits(cvv) && cvv.size() >= 3 && cvv.size() <= 4;
    }

    // The ids of "selected_coupon" ("[3, 7]"; empty text for none); nothing for any other text.
    std::optional<std::vector<long long>> couponIds(const std::string& text)
    {
        if (text.empty())
            return std::vector<long long> {};
        // Malformed text yields a discarded value, which is not an array and so ends as nothing
        // rather than as an exception.
        const auto parsed = Json::parse(text, nullptr, false);
        if (!parsed.is_array()
            || !std::all_of(parsed.begin(), parsed.end(), [](const Json& id) { return id.is_number_integer(); }))
            return std::nullopt;
        return parsed.get<std::vector<long long>>();
    }

    // A coupon's worth: a number, or a text spelling one; anything else counts as 0.
    double worth(const Json& coupon)
    {
        // Calling value() needs an object; couponsFit passes only entries it has matched as
        // objects.
        const Json amount = coupon.value("amount", Json());
        if (amount.is_number())
            return amount.get<double>();
        if (!amount.is_string())
            return 0;
        return platform::AmountText::parse(amount.get<std::string>()).value_or(0);
    }

} // namespace

// Only references are kept, so the four objects must outlive this one.
PostedPayment::PostedPayment(const GatewaySessions& sessions, const MerchantProfile& profile, const GatewayKeyPair& keys,
    const StoredCards& storedCards)
    : sessions_(sessions)
    , profile_(profile)
    , keys_(keys)
    , storedCards_(storedCards)
{
}

std::optional<nlohmann::ordered_json> PostedPayment::refusal(const GatewayRequest& request) const
{
    // This goes first because the mode checks assume a known option and an open session.
    if (auto refused = formRefusal(request))
        return refused;
    return modeRefusal(request);
}

std::optional<nlohmann::ordered_json> PostedPayment::formRefusal(const GatewayRequest& request) const
{
    for (const char* name : fieldNames) {
        // Only presence is tested here; a field posted empty passes and is judged by the later
        // checks.
        if (!request.form.contains(name))
            return failure("error", std::string("Mandatory parameter missing: ") + name);
    }
    const auto session = sessions_.find(request.field("access_key"));
    if (!session)
        return failure("noretry", "Invalid access key");
    if (session->state != "open")
        return failure("noretry", "The session is already closed");
    const std::string option = request.field("paymentoption");
    const bool known = bankOptions.contains(option) || cardOptions.contains(option) || savedCardOptions.contains(option)
        || walletOptions.contains(option);
    // The three fixed values must match exactly, and the selected mode must repeat the payment
    // option.
    const bool fromTheApp = request.field("isMobile") == "1" && request.field("device") == "ios"
        && request.field("userAgent") == "userAgent" && request.field("mode_selected") == option;
    const auto coupons = couponIds(request.field("selected_coupon"));
    if (!known || !fromTheApp || !coupons)
        return failure("error", "Invalid payment request");
    if (!couponsFit(*coupons, session->amount))
        return failure("error", "Invalid coupons");
    return std::nullopt;
}

bool PostedPayment::couponsFit(const std::vector<long long>& ids, double amount) const
{
    // Without coupons the cashback settings don't matter, so a profile that has none still accepts
    // the payment.
    if (ids.empty())
        return true;
    const Json& data = profile_.replyData();
    const Json isCoupon = data.value("isCoupon", Json(false));
    const Json percentage = data.value("cashback_percentage", Json(0));
    if (!(isCoupon.is_boolean() && isCoupon.get<bool>()) || !percentage.is_number())
        return false;
    const Json& offered = profile_.coupons();
    // For an amount of 1000 and 10 percent the budget is 100: coupons worth 60 and 40 fit, 60 and
    // 50 do not.
    double total = 0;
    std::set<long long> seen;
    for (const long long id : ids) {
        const auto coupon = std::find_if(offered.begin(), offered.end(), [id](const Json& entry) {
            return entry.is_object() && entry.value("id", Json()).is_number_integer() && entry["id"].get<long long>() == id;
        });
        // The insert fails for an id already seen, so a repeated coupon refuses the whole choice
        // instead of being counted once.
        if (!seen.insert(id).second || coupon == offered.end())
            return false;
        total += worth(*coupon);
    }
    // The checkout works the budget out the same way: the percentage divided first.
    return total <= amount * (percentage.get<double>() / 100.0);
}

std::optional<nlohmann::ordered_json> PostedPayment::modeRefusal(const GatewayRequest& request) const
{
    // Bank, card and saved card options each have their own branch; an option outside them passes
    // with nothing more to check.
    const std::string option = request.field("paymentoption");
    if (bankOptions.contains(option) && !knowsBank(request.field("bankname")))
        return failure("fail", "Unknown bank");
    if (cardOptions.contains(option)) {
        if (!cardIsUsable(request))
            return failure("cardvalidation", "Invalid card details");
        if (option == "emiview" && !emiPlanIsOffered(request))
            return failure("error", "Invalid EMI plan");
        // Asked last, so a card with a bad expiry date or EMI plan gets that refusal, and the
        // number is already known to decrypt.
        if (cardOutcome(request) == TestCards::Outcome::cardValidation)
            return failure("cardvalidation", "The bank could not verify the card details");
    }
    if (savedCardOptions.contains(option)) {
        if (!savedCardCvvIsUsable(request))
            return failure("cardvalidation", "Invalid saved card details");
        // Dereferencing relies on savedCardCvvIsUsable having found the card just above; keep this
        // order.
        if (storedCard(request)->value("outcome", "") == "cardvalidation")
            return failure("cardvalidation", "The bank could not verify the card details");
    }
    return std::nullopt;
}

bool PostedPayment::knowsBank(const std::string& bankId) const
{
    // Built through sessionReply to see the bank codes a session gets; the amount and the empty
    // texts have no bearing on them. The match is on each entry's "bank_id", not on its member
    // name.
    const Json banks = profile_.sessionReply(0, "", "").value("bankcodes", Json::object());
    return std::any_of(banks.begin(), banks.end(), [&](const Json& bank) {
        return bank.is_object() && bank.value("bank_id", std::string()) == bankId;
    });
}

std::optional<nlohmann::ordered_json> PostedPayment::storedCard(const GatewayRequest& request) const
{
    const auto session = sessions_.find(request.field("access_key"));
    if (!session)
        return std::nullopt;
    // The e-mail comes from the form that started the session, not from this request, so a posted
    // address cannot select another customer's card. Wrapping that form in a request gives access
    // to field().
    const GatewayRequest started { "POST", "", session->form };
    return storedCards_.find(started.field("email"), request.field("saved_card_id"));
}

std::optional<bool> PostedPayment::approvesAtOnce(const GatewayRequest& request) const
{
    const std::string option = request.field("paymentoption");
    if (savedCardOptions.contains(option)) {
        const auto card = storedCard(request);
        // A missing card and a card without a fixed outcome both end as nothing, leaving the
        // decision to the bank's page.
        const std::string outcome = card ? card->value("outcome", "") : std::string();
        if (outcome == "approve" || outcome == "decline")
            return outcome == "approve";
        return std::nullopt;
    }
    // Bank and wallet options carry no card to look up, so they give nothing.
    if (!cardOptions.contains(option))
        return std::nullopt;
    switch (cardOutcome(request)) {
    case TestCards::Outcome::approve:
        return true;
    case TestCards::Outcome::decline:
        return false;
    // Covers the remaining outcomes, including cardValidation, which refusal() has its own answer
    // for.
    default:
        return std::nullopt;
    }
}

bool PostedPayment::cardIsUsable(const GatewayRequest& request) const
{
    const auto number = decrypt(request.field("card_num"));
    const auto name = decrypt(request.field("name_on_card"));
    const auto expiry = decrypt(request.field("exp_date"));
    const auto cvv = decrypt(request.field("cvv"));
    // Each of the four must decrypt, and an empty field counts as failed. A card without a CVV
    // therefore still has to send its "0" encrypted.
    if (!number || !name || !expiry || !cvv)
        return false;
    // The digit test precedes passesLuhn, which subtracts '0' from each character unchecked.
    const bool numberOk = allDigits(*number) && number->size() >= 12 && number->size() <= 19 && passesLuhn(*number);
    return numberOk && !name->empty() && isFutureExpiry(*expiry)
        && isUsableCvv(*cvv, request.field("checkboxdebit") == "on");
}

TestCards::Outcome PostedPayment::cardOutcome(const GatewayRequest& request) const
{
    return TestCards::outcome(decrypt(request.field("card_num")).value_or(""));
}

bool PostedPayment::emiPlanIsOffered(const GatewayRequest& request) const
{
    const Json posted = Json::parse(request.field("emi_dict"), nullptr, false);
    const auto session = sessions_.find(request.field("access_key"));
    // Tested before any indexing, because reading an absent member of a const JSON object is
    // undefined; the lambda below tests contains() first for the same reason.
    if (!posted.is_object() || !session || !posted.contains("bank_code"))
        return false;
    // Each member of the offered plan must be posted with an equal value, so the number 12 does
    // not match the text "12". Extra posted members, such as the bank's code, are ignored.
    const auto same = [&posted](const Json& plan) {
        for (const auto& member : plan.items()) {
            if (!posted.contains(member.key()) || posted[member.key()] != member.value())
                return false;
        }
        return true;
    };
    // The offer is worked out again for the session's own amount. The first bank with the posted
    // code decides, even if none of its plans match.
    for (const auto& bank : EmiEndpoints::offeredBanks(profile_, session->amount)) {
        if (bank["bank_code"] == posted["bank_code"])
            return std::any_of(bank["emis"].begin(), bank["emis"].end(), same);
    }
    return false;
}

bool PostedPayment::savedCardCvvIsUsable(const GatewayRequest& request) const
{
    const auto cvv = decrypt(request.field("saved_card_cvv"));
    // The card must exist for the session's customer as well as the CVV being usable; modeRefusal
    // depends on both.
    return storedCard(request) && cvv && isUsableCvv(*cvv, request.field("checkboxdebit") == "on");
}

std::optional<std::string> PostedPayment::decrypt(const std::string& field) const
{
    // Empty text gives nothing without involving the key pair.
    return field.empty() ? std::nullopt : keys_.decryptBase64(field);
}

} // namespace tarnwick::sandbox
