#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace tarnwick::sandbox {

// What the sandbox knows about its one merchant: the key and salt the hash is checked with, and
// the session settings (modes, fees, banks, coupons, saved cards, discount codes) its replies carry.
//
// Profile file: {"merchant": {"key", "salt", "name"}, "fee_percent": {mode code: percent},
//                "reply": {"data": {...}, "bankcodes": {...}, "coupons": [...], "coupon_status": bool},
//                "emi": {"minimum_amount", "banks": [...]}, "bank_logos": {file name: {...}},
//                "coupon_images": {file name: {...}}}
// A profile with "extends": "other.json" (beside it) is that profile with its own members merged over
// it (objects member by member, anything else replaced whole).
class MerchantProfile {
public:
    // Throws std::runtime_error when the file cannot be read or is not a profile.
    static MerchantProfile load(const std::string& path);
    static MerchantProfile fromJson(nlohmann::ordered_json profile);

    const std::string& merchantKey() const { return key_; }
    // The merchant's name as its customers know it (merchant.name), or else its key.
    const std::string& merchantName() const { return name_; }
    const std::string& salt() const { return salt_; }
    void setSalt(std::string salt) { salt_ = std::move(salt); }

    // The reply to a started session for `amount`, with the fee of every mode worked out; coupon logos
    // given as paths ("/images/coupons/...") become addresses below `baseUrl`.
    nlohmann::ordered_json sessionReply(double amount, const std::string& accessKey,
        const std::string& publicKey, const std::string& baseUrl = {}) const;

    // The EMI banks with their plans, and the smallest amount they lend on.
    const nlohmann::ordered_json& emiOptions() const { return emi_; }
    // The logos below "/images/banks/" by file name: {"colour", "initials"}, or {"broken": true}.
    const nlohmann::ordered_json& bankLogos() const { return bankLogos_; }
    // The discount codes the gateway knows: [{"code", "offer_type" percent|flat, "value", "modes": [mode
    // view names], "brand" (optional), "expired" (optional), "description"}].
    const nlohmann::ordered_json& discountCodes() const { return discountCodes_; }
    // The stored cards by customer e-mail (see StoredCards).
    const nlohmann::ordered_json& storedCards() const { return storedCards_; }
    // The convenience fee of the mode `modeCode` ("creditcard", ...) on `amount`; 0 for an unknown mode.
    double convenienceFee(const std::string& modeCode, double amount) const;
    // The coupon images below "/images/coupons/" by file name, alike.
    const nlohmann::ordered_json& couponImages() const { return couponImages_; }
    // The reply's "data" and "coupons" as sessions get them.
    const nlohmann::ordered_json& replyData() const;
    const nlohmann::ordered_json& coupons() const;
    // The fee table's mode for a payment-mode view name ("netbankingview": "netbanking"; a saved card
    // pays as a credit card).
    static std::string modeCode(const std::string& viewName);
    // The name of the bank or issuer with this code in the session reply's bank codes, or else the code.
    std::string bankName(const std::string& code) const;

private:
    nlohmann::ordered_json possibleTdr(double amount) const;

    std::string key_;
    std::string name_;
    std::string salt_;
    nlohmann::ordered_json feePercent_;
    nlohmann::ordered_json reply_;
    nlohmann::ordered_json emi_;
    nlohmann::ordered_json bankLogos_;
    nlohmann::ordered_json discountCodes_;
    nlohmann::ordered_json couponImages_;
    nlohmann::ordered_json storedCards_;
};

} // namespace tarnwick::sandbox
