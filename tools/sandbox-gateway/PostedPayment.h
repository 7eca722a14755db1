#pragma once

#include "GatewayExchange.h"
#include "TestCards.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::sandbox {

class GatewayKeyPair;
class GatewaySessions;
class MerchantProfile;
class StoredCards;

// Checks a bank form posted to the submit endpoint the way the gateway does before it hands the customer
// to the bank: every field of the form is there, the session is open, the payment option is one the
// gateway knows, the bank or saved card exists, and the encrypted card fields decrypt to a usable card.
// Decrypted values are only looked at, never kept.
class PostedPayment {
public:
    // The inputs of the bank form, in the order the library posts them.
    static constexpr std::array<const char*, 20> fieldNames { "access_key", "saved_card_id", "paymentoption",
        "checkboxdebit", "bankname", "card_num", "name_on_card", "cardType", "exp_date", "selected_coupon",
        "otherbankname", "cvv", "saved_card_cvv", "userAgent", "device", "checkboxcarddetail", "emi_dict",
        "discount_code", "mode_selected", "isMobile" };

    PostedPayment(const GatewaySessions& sessions, const MerchantProfile& profile, const GatewayKeyPair& keys,
        const StoredCards& storedCards);

    // The `response_data` of the completion page that refuses `request`, or nothing when the bank may
    // be asked.
    std::optional<nlohmann::ordered_json> refusal(const GatewayRequest& request) const;
    // For a stored card whose outcome the profile fixes, or a card the gateway's table decides at once
    // (see TestCards): whether it approves; nothing when the bank asks the customer.
    std::optional<bool> approvesAtOnce(const GatewayRequest& request) const;

private:
    std::optional<nlohmann::ordered_json> formRefusal(const GatewayRequest& request) const;
    std::optional<nlohmann::ordered_json> modeRefusal(const GatewayRequest& request) const;
    // Chosen coupons must have been offered (each once) and fit the session's cashback budget.
    bool couponsFit(const std::vector<long long>& ids, double amount) const;
    bool knowsBank(const std::string& bankId) const;
    // The session's customer's stored card that the form names, with its outcome.
    std::optional<nlohmann::ordered_json> storedCard(const GatewayRequest& request) const;
    bool cardIsUsable(const GatewayRequest& request) const;
    // The posted "emi_dict" is one of the plans the EMI options offered on the session's amount, with
    // its bank's code.
    bool emiPlanIsOffered(const GatewayRequest& request) const;
    TestCards::Outcome cardOutcome(const GatewayRequest& request) const;
    bool savedCardCvvIsUsable(const GatewayRequest& request) const;
    std::optional<std::string> decrypt(const std::string& field) const;

    const GatewaySessions& sessions_;
    const MerchantProfile& profile_;
    const GatewayKeyPair& keys_;
    const StoredCards& storedCards_;
};

} // namespace tarnwick::sandbox
