#pragma once

#include "GatewayExchange.h"

#include <map>
#include <mutex>
#include <string>

namespace tarnwick::sandbox {

class SandboxGateway;

// UPI collect requests: the submit endpoint takes them when the payment option is "upiview" (the bank road
// hands them here), then the checkout polls their status and may withdraw them. What happens is decided by
// the UPI address's name (the part before "@"), as the README's table says.
class UpiEndpoints {
public:
    static constexpr const char* statusPath = "/upi/checkStatus";
    static constexpr const char* withdrawPath = "/upi/cancelupi";
    // Pending polls before an approving or declining address reaches its outcome.
    static constexpr int pendingPolls = 2;

    // Adds the status and withdrawal endpoints to `gateway` (before it starts).
    explicit UpiEndpoints(SandboxGateway& gateway);

    GatewayReply collect(const GatewayRequest& request);

private:
    struct Collect {
        std::string address;
        int polls = 0;
        bool ended = false;
        bool withdrawn = false;
    };

    GatewayReply status(const GatewayRequest& request);
    GatewayReply withdraw(const GatewayRequest& request);
    GatewayReply outcome(const std::string& accessKey, Collect& collect, bool paid);
    // A withdrawn request's outcome, as the withdrawal and every later poll give it.
    nlohmann::ordered_json withdrawnOutcome(const std::string& accessKey) const;

    SandboxGateway& gateway_;
    std::mutex mutex_;
    std::map<std::string, Collect> collects_; // by access key
};

} // namespace tarnwick::sandbox
