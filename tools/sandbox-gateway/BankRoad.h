#pragma once

#include "GatewayExchange.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::sandbox {

class SandboxGateway;

// The payment's road through the bank: the submit endpoint takes the bank form that the library's web
// view posts, checks it and shows the simulated bank's page; the customer approves or declines there; the
// browser then lands on the completion page, whose script defines `response_data` with the outcome.
// A form the gateway refuses goes straight to the completion page with the refusal.
//
// A browser posts a form again by itself when a kept-alive connection closes before any reply; as a real
// gateway does, the road answers the same post of the same transaction (the same form to the same
// address) with the page it gave the first time, and takes the payment only once.
//
// Tests can make the bank decide at once, and can script what the next completion page says.
class BankRoad {
public:
    static constexpr const char* submitPath = "/webservice/submitInitiatePayment";
    static constexpr const char* completionPath = "/webservice/success_url";
    static constexpr const char* authorizePath = "/bank/authorize";

    enum class Decision { approve, decline };

    // Adds the three endpoints to `gateway` (before it starts).
    explicit BankRoad(SandboxGateway& gateway);

    // From now on the bank page takes this decision as soon as it loads; nothing: the customer decides.
    void decideAtOnce(std::optional<Decision> decision);
    // The next completion page defines `response_data` as this value (any JSON, an object or not), or,
    // given nothing, defines no `response_data` at all. Later pages say the real outcome again.
    void scriptNextCompletion(std::optional<nlohmann::ordered_json> responseData);

private:
    struct Payment {
        std::string accessKey;
        std::map<std::string, std::string> session; // the session start form
        std::string option;
        std::string reference;
        std::string charged; // the amount with the mode's convenience fee, as text with two decimals
    };

    // The page `answer` gave `request` the first time it was posted; `answer` runs for a first post only,
    // and for every post whose `transactionField` (what names its transaction) is empty.
    GatewayReply answerOnce(const GatewayRequest& request, const std::string& transactionField,
        const std::function<GatewayReply(const GatewayRequest&)>& answer);
    GatewayReply submit(const GatewayRequest& request);
    // What the customer reads on the bank's page before deciding.
    std::vector<std::pair<std::string, std::string>> summary(const Payment& payment, const GatewayRequest& request) const;
    GatewayReply authorize(const GatewayRequest& request);
    GatewayReply complete(const GatewayRequest& request);
    // Keeps `responseData` for the completion page and answers with the page that goes there.
    GatewayReply toCompletion(nlohmann::ordered_json responseData);
    static nlohmann::ordered_json outcome(const Payment& payment, Decision decision);

    SandboxGateway& gateway_;
    std::mutex mutex_;
    std::optional<Decision> decision_;
    std::optional<std::optional<nlohmann::ordered_json>> scriptedCompletion_;
    std::map<std::string, Payment> atTheBank_; // by bank reference
    std::map<std::string, nlohmann::ordered_json> outcomes_; // by completion token
    // Held while a post is answered, so that a post sent again waits for the first answer.
    std::mutex answeringMutex_;
    std::map<std::pair<std::string, std::map<std::string, std::string>>, GatewayReply> answered_; // by path and form
};

} // namespace tarnwick::sandbox
