/*
 * Walks a browser through a simulated bank payment in three posts: submit, authorize and
 * completion. A submitted form is either settled at once or parked in `atTheBank_` under a fresh
 * reference while the customer decides. Authorizing takes it out again, closes the session and
 * files the outcome under a one-use token, which the browser posts to the completion page.
 * `answerOnce` wraps the three handlers and replays the stored page when the same form arrives
 * again. Two mutexes are involved: `answeringMutex_` is taken first and held for a whole answer,
 * while `mutex_` guards the maps and scripted settings for short blocks inside it.
 */
#include "BankRoad.h"

#include "BankPages.h"
#include "PostedPayment.h"
#include "SandboxGateway.h"
#include "platform/foundation/AmountText.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace tarnwick::sandbox {

namespace {

    using Json = nlohmann::ordered_json;

    // Twelve random bytes become 24 lowercase hex characters, high half first, so a byte 0xa7
    // gives "a7". The result serves both as bank reference and as completion token.
    std::string randomToken()
    {
        unsigned char raw[12];
        if (RAND_bytes(raw, sizeof raw) != 1)
            throw std::runtime_error("sandbox: no random bytes");
        static constexpr char hex[] = "0123456789abcdef";
        std::string token;
        for (const unsigned char c : raw) {
            token += hex[c >> 4];
            token += hex[c & 0x0f];
        }
        return token;
    }

    GatewayReply html(std::string body, int status = 200)
    {
        return GatewayReply { status, std::move(body), "text/html; charset=utf-8" };
    }

    std::string valueOf(const std::map<std::string, std::string>& form, const std::string& name)
    {
        const auto found = form.find(name);
        return found == form.end() ? std::string() : found->second;
    }

    // An option missing from the table is shown to the customer under its raw name.
    std::string modeName(const std::string& option)
    {
        static const std::map<std::string, std::string> names { { "netbankingview", "Net banking" },
            { "cashcardview", "Cash card" }, { "olaview", "Wallet" }, { "debitatmview", "Debit card with ATM PIN" },
            { "debitcardview", "Debit card" }, { "creditcardview", "Credit card" }, { "savedcardview", "Saved card" },
            { "emiview", "EMI" } };
        const auto found = names.find(option);
        return found == names.end() ? option : found->second;
    }

} // namespace

// The routes capture `this`, so the road must live for as long as the gateway can still call them.
BankRoad::BankRoad(SandboxGateway& gateway)
    : gateway_(gateway)
{
    gateway.addRoute("POST", submitPath, [this](const GatewayRequest& request) {
        // A UPI collect request comes to the same address but is answered in JSON, not walked in a browser.
        if (request.field("paymentoption") == "upiview")
            return gateway_.upi().collect(request);
        return answerOnce(request, "access_key", [this](const GatewayRequest& posted) { return submit(posted); });
    });
    gateway.addRoute("POST", authorizePath, [this](const GatewayRequest& request) {
        return answerOnce(request, "bank_ref", [this](const GatewayRequest& posted) { return authorize(posted); });
    });
    gateway.addRoute("POST", completionPath, [this](const GatewayRequest& request) {
        return answerOnce(request, "token", [this](const GatewayRequest& posted) { return complete(posted); });
    });
}

// The setting is read when a form is submitted, so a bank page already handed out keeps the
// behaviour it was built with.
void BankRoad::decideAtOnce(std::optional<Decision> decision)
{
    std::lock_guard lock(mutex_);
    decision_ = decision;
}

void BankRoad::scriptNextCompletion(std::optional<nlohmann::ordered_json> responseData)
{
    std::lock_guard lock(mutex_);
    // An empty `responseData` still fills the outer optional. That is how `complete` tells "define
    // nothing" from "nothing scripted".
    scriptedCompletion_ = std::move(responseData);
}

GatewayReply BankRoad::answerOnce(const GatewayRequest& request, const std::string& transactionField,
    const std::function<GatewayReply(const GatewayRequest&)>& answer)
{
    // Posts that name no transaction must not be stored: `authorize` sends the browser on with an
    // empty form for an unknown reference, and all such posts would otherwise share the first
    // one's page.
    if (request.field(transactionField).empty())
        return answer(request);
    std::lock_guard lock(answeringMutex_);
    // The whole form is part of the key, so the same transaction posted with one field changed
    // counts as a new post and reaches the handler.
    auto key = std::make_pair(request.path, request.form);
    if (const auto found = answered_.find(key); found != answered_.end())
        return found->second;
    // The answer is worked out before anything is inserted, so a handler that throws leaves no
    // entry and a repeated post runs it again.
    return answered_.emplace(std::move(key), answer(request)).first->second;
}

GatewayReply BankRoad::submit(const GatewayRequest& request)
{
    // A refusal is itself the `response_data` to show, so it goes to the completion page without
    // passing the bank. The session lookup below relies on this check having turned away an access
    // key that names no session.
    const PostedPayment check(gateway_.sessions(), gateway_.profile(), gateway_.keyPair(), gateway_.storedCards());
    if (auto refused = check.refusal(request))
        return toCompletion(std::move(*refused));

    const auto session = gateway_.sessions().find(request.field("access_key"));
    const std::string option = request.field("paymentoption");
    // An accepted discount code's final amount has the fee in it already.
    const auto discounted = session->discounts.find(request.field("discount_code"));
    // With a session amount of 500 and a fee of 10 the charge is 510, kept as "510.00". If the
    // posted code was accepted at a final amount of 455, the charge is 455 and no fee is added.
    const double charged = discounted != session->discounts.end()
        ? discounted->second
        : session->amount + gateway_.profile().convenienceFee(MerchantProfile::modeCode(option), session->amount);
    const Payment payment { request.field("access_key"), session->form, option, randomToken(),
        platform::AmountText::twoDecimals(charged) };
    // Three results are possible: true or false settles the payment here and closes the session,
    // while an empty one sends the customer to the bank page.
    if (const auto approved = check.approvesAtOnce(request)) {
        const Decision decision = *approved ? Decision::approve : Decision::decline;
        gateway_.sessions().close(payment.accessKey, *approved ? "paid" : "declined");
        return toCompletion(outcome(payment, decision));
    }
    std::optional<std::string> decision;
    {
        std::lock_guard lock(mutex_);
        if (decision_)
            decision = *decision_ == Decision::approve ? "approve" : "decline";
        // The payment must be parked before the page is returned, because the page's form brings
        // back only what `authorize` needs to look it up by reference.
        atTheBank_[payment.reference] = payment;
    }
    return html(BankPages::bankPage(gateway_.profile().bankName(request.field("bankname")), summary(payment, request),
        payment.reference, decision));
}

std::vector<std::pair<std::string, std::string>> BankRoad::summary(const Payment& payment, const GatewayRequest& request) const
{
    return { { "Merchant", gateway_.profile().merchantName() }, { "Order", valueOf(payment.session, "txnid") },
        { "Bank", gateway_.profile().bankName(request.field("bankname")) }, { "Paying by", modeName(payment.option) },
        { "Amount", "\u20B9" + payment.charged } };
}

GatewayReply BankRoad::authorize(const GatewayRequest& request)
{
    Payment payment;
    {
        std::lock_guard lock(mutex_);
        const auto found = atTheBank_.find(request.field("bank_ref"));
        // A reference is decided once. Declining after an approval is a different form, so
        // `answerOnce` does not replay it. It ends here, and the browser goes on without a token.
        if (found == atTheBank_.end())
            return html(BankPages::autoPost(completionPath, {}));
        // Copied before the erase, which destroys the stored payment. The lock ends with this
        // block because `toCompletion` takes the same mutex, which is not recursive.
        payment = found->second;
        atTheBank_.erase(found);
    }
    // Anything but "approve" declines, including a missing field.
    const Decision decision = request.field("decision") == "approve" ? Decision::approve : Decision::decline;
    gateway_.sessions().close(payment.accessKey, decision == Decision::approve ? "paid" : "declined");
    return toCompletion(outcome(payment, decision));
}

GatewayReply BankRoad::complete(const GatewayRequest& request)
{
    std::optional<Json> responseData;
    {
        std::lock_guard lock(mutex_);
        const auto found = outcomes_.find(request.field("token"));
        if (found != outcomes_.end()) {
            responseData = found->second;
            outcomes_.erase(found);
        }
        // A scripted value wins over the real outcome, which has already been removed by then and
        // will not show up on a later page. The script is used up by this one page, whether or not
        // the token was known.
        if (scriptedCompletion_) {
            responseData = *scriptedCompletion_;
            scriptedCompletion_.reset();
        }
    }
    return html(BankPages::completionPage(responseData));
}

GatewayReply BankRoad::toCompletion(nlohmann::ordered_json responseData)
{
    const std::string token = randomToken();
    {
        std::lock_guard lock(mutex_);
        outcomes_[token] = std::move(responseData);
    }
    return html(BankPages::autoPost(completionPath, { { "token", token } }));
}

// "amount" repeats the text of the session form, while "net_amount_debit" is what was charged,
// with a fee or discount worked in. The two can therefore differ.
nlohmann::ordered_json BankRoad::outcome(const Payment& payment, Decision decision)
{
    const bool approved = decision == Decision::approve;
    return Json { { "flag", 0 }, { "status", approved ? "success" : "failure" },
        { "txnid", valueOf(payment.session, "txnid") }, { "amount", valueOf(payment.session, "amount") },
        { "net_amount_debit", payment.charged },
        { "productinfo", valueOf(payment.session, "productinfo") },
        { "firstname", valueOf(payment.session, "firstname") }, { "mode", payment.option },
        { "bank_ref_num", payment.reference },
        { "error_Message", approved ? "No Error" : "Transaction declined by the bank" } };
}

} // namespace tarnwick::sandbox
