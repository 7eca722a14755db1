/*
 * Applies a discount code from the merchant's profile to an open session and replies with the
 * resulting price for each payment mode the code lists. The request passes a chain of checks
 * first: session, code, expiry and, for codes tied to a card brand, the brand of the card in use.
 * The prices are then worked out from the session's amount, not from anything the client sends.
 * When the selected mode is among those listed, its final amount is stored in the session, where
 * the payment step later finds it by code.
 */
#include "DiscountEndpoints.h"

#include "SandboxGateway.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::sandbox {

namespace {

    using Json = nlohmann::ordered_json;

    // Rounds to two decimals, halves away from zero: 12.346 becomes 12.35.
    double roundToCents(double value) { return std::round(value * 100.0) / 100.0; }

    GatewayReply refusal(const std::string& error)
    {
        return GatewayReply::json(Json { { "status", false }, { "error", error } });
    }

    bool allDigits(const std::string& text)
    {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

    // The card's leading digits: the list sends the whole number encrypted, the dialog its first six in
    // plain. Nothing is kept or written of it.
    std::string cardDigits(const SandboxGateway& gateway, const std::string& binNumber)
    {
        if (allDigits(binNumber))
            return binNumber;
        // A number that does not decrypt, or decrypts to something other than digits, becomes
        // empty text. `brandOf` then gives no brand, so a code that needs one is refused.
        const auto clear = gateway.keyPair().decryptBase64(binNumber);
        return clear && allDigits(*clear) ? *clear : std::string();
    }

    // The brand of the session's customer's stored card, for a saved-card payment.
    std::string savedCardBrand(SandboxGateway& gateway, const GatewaySessions::Session& session, const std::string& savedCardId)
    {
        // The session's start form is wrapped as a request just to read it through `field`, which
        // gives empty text for a missing email.
        const GatewayRequest started { "POST", SandboxGateway::sessionStartPath, session.form };
        const auto card = gateway.storedCards().find(started.field("email"), savedCardId);
        return card ? card->value("card_type", "") : std::string();
    }

    // Needs no more than two leading digits: "4" gives visa, "51" to "55" give master. A lone "5"
    // counts as other.
    std::string brandOf(const std::string& digits)
    {
        if (digits.empty())
            return {};
        if (digits[0] == '4')
            return "visa";
        if (digits.size() >= 2 && digits[0] == '5' && digits[1] >= '1' && digits[1] <= '5')
            return "master";
        return "other";
    }

    // The pointer refers into `codes`, so it must not outlive that list. With duplicate codes the
    // first entry wins.
    const Json* findCode(const Json& codes, const std::string& code)
    {
        for (const auto& entry : codes) {
            if (entry.is_object() && entry.value("code", "") == code)
                return &entry;
        }
        return nullptr;
    }

    bool offeredFor(const Json& entry, const std::string& modeSelected)
    {
        const Json modes = entry.value("modes", Json::array());
        return std::any_of(modes.begin(), modes.end(), [&](const Json& mode) { return mode == modeSelected; });
    }

    GatewayReply applyDiscount(SandboxGateway& gateway, const GatewayRequest& request)
    {
        const std::string accessKey = request.field("access_key");
        const auto session = gateway.sessions().find(accessKey);
        // A session that has been paid or declined gets the same refusal as an unknown key.
        if (!session || session->state != "open")
            return refusal("Invalid access key");
        const std::string modeSelected = request.field("mode_selected");
        const Json* entry = findCode(gateway.profile().discountCodes(), request.field("discount_code"));
        if (!entry)
            return refusal("Invalid discount code");
        if (entry->value("expired", false))
            return GatewayReply::json(Json { { "status", false }, { "msg_desc", "This discount code has expired" } });
        const std::string brand = entry->value("brand", "");
        if (!brand.empty()) {
            // A saved card is known only by its id here, so its brand comes from the stored card.
            // Other modes derive it from the digits sent.
            const std::string used = modeSelected == "savedcardview"
                ? savedCardBrand(gateway, *session, request.field("savedcard_id"))
                : brandOf(cardDigits(gateway, request.field("bin_number")));
            if (used != brand)
                return refusal("This discount code needs a " + brand + " card");
        }
        const double amount = session->amount;
        const double value = entry->value("value", 0.0);
        const bool percent = entry->value("offer_type", "") == "percent";
        // The discount is capped at the amount, so the price cannot drop below zero through a
        // large code: a flat 1500 on 1000 takes off 1000. Ten percent of 1000 takes off 100 and
        // leaves 900.
        const double discount = roundToCents(std::min(amount, percent ? amount * value / 100.0 : value));
        const double discounted = roundToCents(amount - discount);
        Json modes = Json::object();
        for (const auto& mode : entry->value("modes", Json::array())) {
            if (!mode.is_string())
                continue;
            // The fee is charged on the reduced amount. If 900 remains and the fee for that is 18,
            // the final amount is 918.
            const double fee = gateway.profile().convenienceFee(MerchantProfile::modeCode(mode.get<std::string>()), discounted);
            modes[mode.get<std::string>()] = { { "discount_code", entry->value("code", "") },
                { "offer_type", entry->value("offer_type", "") }, { "discount_amount", discount },
                { "final_amount", roundToCents(discounted + fee) }, { "tarnwick_charge", fee },
                { "discounted_amount", discounted } };
        }
        // The test comes first because indexing `modes` with an unlisted mode would insert a null
        // that cannot become a number. The amount must also be read before `modes` is moved into
        // the reply. For an unlisted mode the reply still says the code applied, but nothing is
        // stored for the session.
        if (offeredFor(*entry, modeSelected))
            gateway.sessions().acceptDiscount(accessKey, entry->value("code", ""), modes[modeSelected]["final_amount"]);
        return GatewayReply::json(Json { { "status", true }, { "msg", "Discount code applied" },
            { "discount_desc", entry->value("description", "") }, { "possible_tdr", std::move(modes) } });
    }

} // namespace

void DiscountEndpoints::install(SandboxGateway& gateway)
{
    gateway.addRoute("POST", applyDiscountPath, [&gateway](const GatewayRequest& request) { return applyDiscount(gateway, request); });
}

} // namespace tarnwick::sandbox
