/*
 * Plays out simulated UPI collect requests, with the name part of the address choosing the ending.
 * An accepted request is stored under its access key; polls then move it towards an outcome, and a
 * withdrawal can end it first. Both endings also close the gateway's session under that key. The
 * stored requests are shared by the handlers, so each takes the mutex before touching them.
 */
#include "UpiEndpoints.h"

#include "SandboxGateway.h"

namespace tarnwick::sandbox {

namespace {

    using Json = nlohmann::ordered_json;

    // Gives the text before the first "@", so "a@b@c" yields "a". Both "shop" and "@bank" yield an
    // empty name, which collect refuses.
    std::string nameOf(const std::string& address)
    {
        const auto at = address.find('@');
        return at == std::string::npos ? std::string() : address.substr(0, at);
    }

    // Searching backwards from position 0 can only match at the start, so "refused" matches
    // "refuse" but "norefuse" does not.
    bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

    GatewayReply refusal(const std::string& error) { return GatewayReply::json(Json { { "status", false }, { "error", error } }); }

} // namespace

UpiEndpoints::UpiEndpoints(SandboxGateway& gateway)
    : gateway_(gateway)
{
    // The handlers capture this, so the object must outlive any use of these routes.
    gateway.addRoute("POST", statusPath, [this](const GatewayRequest& request) { return status(request); });
    gateway.addRoute("POST", withdrawPath, [this](const GatewayRequest& request) { return withdraw(request); });
}

GatewayReply UpiEndpoints::collect(const GatewayRequest& request)
{
    const std::string accessKey = request.field("access_key");
    const auto session = gateway_.sessions().find(accessKey);
    if (!session || session->state != "open")
        return refusal("Invalid access key");
    const std::string address = request.field("upiVA");
    const std::string name = nameOf(address);
    if (name.empty() || address.find(' ') != std::string::npos)
        return refusal("Invalid VPA");
    if (startsWith(name, "refuse"))
        return refusal("This UPI address cannot receive collect requests");
    const std::lock_guard lock(mutex_);
    // A second collect on a still open session replaces the first, with its poll count and flags
    // back at their defaults.
    collects_[accessKey] = Collect { address };
    return GatewayReply::json(
        Json { { "status", true }, { "message", "A payment request was sent to " + address + ". Approve it in your UPI app." } });
}

GatewayReply UpiEndpoints::status(const GatewayRequest& request)
{
    const std::string accessKey = request.field("access_key");
    const std::lock_guard lock(mutex_);
    const auto found = collects_.find(accessKey);
    if (found == collects_.end())
        return GatewayReply::json(Json { { "status", false }, { "error", "No collect request for this session" } });
    Collect& collect = found->second;
    // A withdrawn request stays withdrawn, whatever its address would have done.
    if (collect.withdrawn)
        return GatewayReply::json(Json { { "status", "true" }, { "payment_response", withdrawnOutcome(accessKey) } });
    const std::string name = nameOf(collect.address);
    // Tested before the poll count, so such an address answers 500 on every poll and its request
    // stays open to withdrawal.
    if (startsWith(name, "fail"))
        return GatewayReply { 500, "<html><body>Internal Server Error</body></html>", "text/html" };
    // With pendingPolls at 2, polls one and two raise the count to 1 and 2 and stay pending; the
    // third makes it 3 and falls through to the outcome. Once ended, counting stops and later
    // polls repeat that outcome. A "wait" name short-circuits, so it never counts or ends.
    if (startsWith(name, "wait") || (!collect.ended && ++collect.polls <= pendingPolls))
        return GatewayReply::json(Json { { "status", "pending" } });
    return outcome(accessKey, collect, !startsWith(name, "decline"));
}

// Runs with the mutex already held by status; locking it again here would deadlock, and collect
// refers into the map it guards.
GatewayReply UpiEndpoints::outcome(const std::string& accessKey, Collect& collect, bool paid)
{
    collect.ended = true;
    gateway_.sessions().close(accessKey, paid ? "paid" : "failed");
    const auto session = gateway_.sessions().find(accessKey);
    const auto value = [&session](const char* key) {
        const auto found = session->form.find(key);
        return found == session->form.end() ? std::string() : found->second;
    };
    return GatewayReply::json(Json { { "status", "true" },
        { "payment_response",
            { { "status", paid ? "success" : "failure" }, { "txnid", value("txnid") }, { "amount", value("amount") },
                { "mode", "UPI" }, { "upi_va", collect.address } } } });
}

GatewayReply UpiEndpoints::withdraw(const GatewayRequest& request)
{
    const std::string accessKey = request.field("access_key");
    const std::lock_guard lock(mutex_);
    const auto found = collects_.find(accessKey);
    // The ended flag covers paid, declined and already withdrawn requests, so a second withdrawal
    // is refused too.
    if (found == collects_.end() || found->second.ended)
        return refusal("There is no collect request to withdraw");
    found->second.ended = true;
    found->second.withdrawn = true;
    gateway_.sessions().close(accessKey, "cancelled");
    return GatewayReply::json(Json { { "status", "true" }, { "payment_response", withdrawnOutcome(accessKey) } });
}

// Both callers hold the mutex, so it must not be locked here. A missing session or form field
// leaves txnid empty.
Json UpiEndpoints::withdrawnOutcome(const std::string& accessKey) const
{
    std::string txnid;
    if (const auto session = gateway_.sessions().find(accessKey)) {
        if (const auto found = session->form.find("txnid"); found != session->form.end())
            txnid = found->second;
    }
    return Json { { "status", "userCancelled" }, { "txnid", txnid },
        { "error_Message", "The customer withdrew the UPI request" } };
}

} // namespace tarnwick::sandbox
