/*
 * Turns a JSON profile file into the merchant's settings and answers questions about fees, banks
 * and coupons from them. Loading first resolves the chain of extended files into one object, then
 * splits that object into members, with empty defaults for most optional parts. A session reply is
 * assembled on request from a copy of the stored reply, so the stored one stays as loaded. Fees
 * shown in that reply and fees asked for singly come from the same calculation and therefore
 * agree.
 */
#include "MerchantProfile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tarnwick::sandbox {

namespace {

// Halves round away from zero: 5.8275 becomes 582.75, then 583, then 5.83.
double roundToCents(double value) { return std::round(value * 100.0) / 100.0; }

// The member `name` when it is an object, else an empty object.
nlohmann::ordered_json objectOr(const nlohmann::ordered_json& profile, const char* name)
{
    const auto found = profile.find(name);
    return found != profile.end() && found->is_object() ? *found : nlohmann::ordered_json::object();
}

// The profile file with the profiles it extends merged under it.
nlohmann::ordered_json readProfile(const std::filesystem::path& path, int depth = 0)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("sandbox: cannot read the profile " + path.string());
    // With exceptions switched off, malformed JSON gives a discarded value, so it ends in the same
    // error as JSON that is not an object.
    auto profile = nlohmann::ordered_json::parse(in, nullptr, false);
    if (profile.is_discarded() || !profile.is_object())
        throw std::runtime_error("sandbox: the profile " + path.string() + " is not a JSON object");
    const auto base = profile.find("extends");
    if (base == profile.end())
        return profile;
    // The first file has depth 0, so five links are followed and a sixth throws; this also stops a
    // profile that extends itself.
    if (!base->is_string() || depth > 4)
        throw std::runtime_error("sandbox: the profile " + path.string() + " extends no readable profile");
    auto merged = readProfile(path.parent_path() / base->get<std::string>(), depth + 1);
    // Removed only after the base has been read, since erasing invalidates the iterator `base`,
    // and before the merge, so that the result names no base.
    profile.erase("extends");
    // Merge patch rules apply: a member set to null here removes the base's member of that name.
    merged.merge_patch(profile);
    return merged;
}

} // namespace

MerchantProfile MerchantProfile::load(const std::string& path) { return fromJson(readProfile(path)); }

MerchantProfile MerchantProfile::fromJson(nlohmann::ordered_json profile)
{
    // Indexing adds a missing member as null, which fails the object test below. Adding "reply"
    // may move the other members, but the throw then comes before `merchant` is read again.
    const auto& merchant = profile["merchant"];
    if (!merchant.is_object() || !merchant.value("key", nlohmann::ordered_json()).is_string()
        || !profile["reply"].is_object())
        throw std::runtime_error("sandbox: a profile needs merchant.key and reply");
    MerchantProfile result;
    result.key_ = merchant["key"].get<std::string>();
    result.name_ = merchant.value("name", result.key_);
    result.salt_ = merchant.value("salt", std::string());
    result.feePercent_ = profile.value("fee_percent", nlohmann::ordered_json::object());
    // Moved out of `profile`, so nothing below may read "reply" from there; use `reply_` instead.
    result.reply_ = std::move(profile["reply"]);
    result.emi_ = objectOr(profile, "emi");
    result.bankLogos_ = objectOr(profile, "bank_logos");
    result.storedCards_ = objectOr(profile, "stored_cards");
    const auto codes = profile.find("discount_codes");
    result.discountCodes_ = codes != profile.end() && codes->is_array() ? *codes : nlohmann::ordered_json::array();
    result.couponImages_ = objectOr(profile, "coupon_images");
    return result;
}

const nlohmann::ordered_json& MerchantProfile::replyData() const
{
    // Static because the caller receives a reference, which must outlive this call.
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    const auto found = reply_.find("data");
    return found != reply_.end() && found->is_object() ? *found : none;
}

const nlohmann::ordered_json& MerchantProfile::coupons() const
{
    static const nlohmann::ordered_json none = nlohmann::ordered_json::array();
    const auto found = reply_.find("coupons");
    return found != reply_.end() && found->is_array() ? *found : none;
}

nlohmann::ordered_json MerchantProfile::sessionReply(double amount, const std::string& accessKey,
    const std::string& publicKey, const std::string& baseUrl) const
{
    nlohmann::ordered_json reply;
    reply["status"] = true;
    // A copy, so the three values set below belong to this session alone.
    nlohmann::ordered_json data = reply_.value("data", nlohmann::ordered_json::object());
    data["access_key"] = accessKey;
    data["amount"] = amount;
    data["possible_tdr"] = possibleTdr(amount);
    reply["data"] = std::move(data);
    reply["public_key"] = publicKey;
    // The profile's members are written last and replace "status" or "public_key" if it has them.
    // Only "data" is left out, as it would overwrite the block just built.
    for (const auto& [name, value] : reply_.items()) {
        if (name != "data")
            reply[name] = value;
    }
    if (reply.contains("coupons") && reply["coupons"].is_array()) {
        for (auto& coupon : reply["coupons"]) {
            // Coupons that are not objects, or whose logo is not a path starting with "/", stay as
            // they are.
            const auto location = coupon.is_object() ? coupon.find("image_location") : coupon.end();
            if (location != coupon.end() && location->is_string() && location->get<std::string>().starts_with('/'))
                *location = baseUrl + location->get<std::string>();
        }
    }
    return reply;
}

nlohmann::ordered_json MerchantProfile::possibleTdr(double amount) const
{
    auto fees = nlohmann::ordered_json::object();
    for (const auto& [mode, percent] : feePercent_.items()) {
        // At 1.75 percent, an amount of 333 gives a charge of 5.83 and a final amount of 338.83. A
        // mode whose percentage is not a number is still listed, with a charge of 0.
        const double charge = convenienceFee(mode, amount);
        fees[mode] = { { "final_amount", roundToCents(amount + charge) }, { "tarnwick_charge", charge } };
    }
    return fees;
}

double MerchantProfile::convenienceFee(const std::string& modeCode, double amount) const
{
    const auto percent = feePercent_.find(modeCode);
    return percent != feePercent_.end() && percent->is_number() ? roundToCents(amount * percent->get<double>() / 100.0)
                                                                 : 0.0;
}

std::string MerchantProfile::modeCode(const std::string& viewName)
{
    // Cutting the suffix would give "savedcard" here, so this name is handled before the general
    // rule.
    if (viewName == "savedcardview")
        return "creditcard";
    const std::string suffix = "view";
    // The name must be longer than the suffix: "emiview" gives "emi", while "view" alone gives
    // empty text, as does a name without the suffix.
    const bool named = viewName.size() > suffix.size() && viewName.ends_with(suffix);
    return named ? viewName.substr(0, viewName.size() - suffix.size()) : std::string();
}

std::string MerchantProfile::bankName(const std::string& code) const
{
    const auto banks = objectOr(reply_, "bankcodes");
    const auto bank = banks.find(code);
    // The code itself also stands in when the entry is no object or its name is missing, empty or
    // not text.
    if (bank == banks.end() || !bank->is_object())
        return code;
    const auto name = bank->value("bank_name", nlohmann::ordered_json());
    return name.is_string() && !name.get<std::string>().empty() ? name.get<std::string>() : code;
}

} // namespace tarnwick::sandbox
