/*
 * Answers the two POST routes that open and close a checkout session. A start request passes a
 * chain of checks, each ending in its own refusal, and only then is a session opened and the reply
 * built from the profile, the public key and the stored cards. A cancel request finds that session
 * by its access key, closes it and echoes the transaction back from the form kept at the start.
 * Both handlers keep their state in the gateway's sessions, so a cancel needs an earlier
 * successful start.
 */
#include "SessionEndpoints.h"

#include "MerchantHash.h"
#include "SandboxGateway.h"

#include <charconv>
#include <optional>

namespace tarnwick::sandbox {

namespace {

using Json = nlohmann::ordered_json;

GatewayReply refusal(const std::string& message, const std::string& description)
{
    return GatewayReply::json(Json { { "status", false }, { "msg", message }, { "msg_desc", description } });
}

// A positive amount with at most two decimals, as merchants send it.
std::optional<double> parseAmount(const std::string& text)
{
    // from_chars takes no leading space or plus sign, and the fixed format takes no exponent:
    // "1e3" stops at the "e", so end falls short of the text's end and the amount is refused.
    // Writing !(value > 0) turns away zero, negatives and NaN alike.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0))
        return std::nullopt;
    // "10.50" leaves 5 - 2 - 1 = 2 decimals and passes, "10.505" leaves 3 and is refused. The npos
    // test matters: without it the subtraction would wrap to the text's length and refuse "100".
    const auto dot = text.find('.');
    if (dot != std::string::npos && text.size() - dot - 1 > 2)
        return std::nullopt;
    return value;
}

// An empty result means that nothing is missing. The list's order decides which name is reported
// when several are absent, as only the first is named.
std::optional<GatewayReply> missingField(const GatewayRequest& request)
{
    for (const char* name :
        { "key", "txnid", "amount", "productinfo", "firstname", "email", "phone", "surl", "furl", "hash" }) {
        if (request.field(name).empty())
            return refusal("Mandatory parameter missing", std::string("The parameter ") + name + " is required");
    }
    return std::nullopt;
}

GatewayReply sessionStart(SandboxGateway& gateway, const GatewayRequest& request)
{
    if (auto refused = missingField(request))
        return *refused;
    const auto amount = parseAmount(request.field("amount"));
    if (!amount)
        return refusal("Invalid amount", "The amount must be a positive number with at most two decimals");
    if (request.field("txnid").size() > 40)
        return refusal("Invalid transaction id", "The txnid is longer than 40 characters");
    const MerchantProfile& profile = gateway.profile();
    if (request.field("key") != profile.merchantKey())
        return refusal("Invalid merchant key", "No merchant is registered under this key");
    // The hash is computed over the posted form with the profile's salt. Opening the session comes
    // after this check, so a refused request leaves no session behind.
    if (!MerchantHash::matches(request.field("hash"), MerchantHash::compute(request.form, profile.salt())))
        return refusal("Hash mismatch", "The hash does not match the transaction details");
    const std::string accessKey = gateway.sessions().open(request.form, *amount);
    Json reply = profile.sessionReply(*amount, accessKey, gateway.keyPair().publicKeyBase64(), gateway.baseUrl());
    reply["data"]["customer_cards"] = gateway.storedCards().of(request.field("email"));
    return GatewayReply::json(reply);
}

GatewayReply cancel(SandboxGateway& gateway, const GatewayRequest& request)
{
    const std::string accessKey = request.field("access_key");
    const auto session = gateway.sessions().find(accessKey);
    if (!session) {
        return GatewayReply::json(Json { { "status", false }, { "msg", "Invalid access key" },
            { "final_response", { { "status", "failure" }, { "error_Message", "Invalid access key" } } } });
    }
    // "3" is the merchant's test-mode failure; anything else counts as the customer cancelling.
    const bool customerCancelled = request.field("status") != "3";
    // Whether the session was closed by this call decides the reply below: a false result keeps
    // the "failure" status and the "already closed" message.
    const bool closed = gateway.sessions().close(accessKey, customerCancelled ? "cancelled" : "failed");
    const GatewayRequest started { "POST", SandboxGateway::sessionStartPath, session->form };
    std::string status = "failure";
    std::string message = "The session is already closed";
    if (closed && customerCancelled) {
        status = "userCancelled";
        message = "Transaction cancelled by the customer";
    } else if (closed) {
        message = "Transaction failed by the merchant";
    }
    Json response { { "status", status }, { "txnid", started.field("txnid") }, { "amount", started.field("amount") },
        { "cancellation_reason", request.field("cancellation_reason") }, { "error_Message", message } };
    return GatewayReply::json(Json { { "status", closed }, { "final_response", std::move(response) } });
}

} // namespace

void SessionEndpoints::install(SandboxGateway& gateway)
{
    gateway.addRoute("POST", SandboxGateway::sessionStartPath,
        [&gateway](const GatewayRequest& request) { return sessionStart(gateway, request); });
    gateway.addRoute("POST", SandboxGateway::cancelPath,
        [&gateway](const GatewayRequest& request) { return cancel(gateway, request); });
}

} // namespace tarnwick::sandbox
