#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tarnwick::sandbox {

// The checkout sessions the sandbox has opened, by access key.
class GatewaySessions {
public:
    struct Session {
        std::map<std::string, std::string> form; // the session start form as posted
        double amount = 0;
        std::string state = "open"; // open, cancelled, failed
        // The discount codes accepted in this session, with the amount to pay after each.
        std::map<std::string, double> discounts;
    };

    // Opens a session and gives its new, random access key.
    std::string open(std::map<std::string, std::string> form, double amount);
    std::optional<Session> find(const std::string& accessKey) const;
    // Closes an open session with `state`; false when the key is unknown or the session is closed.
    bool close(const std::string& accessKey, const std::string& state);
    // Remembers that `code` was accepted for the session; false when the key is unknown.
    bool acceptDiscount(const std::string& accessKey, const std::string& code, double finalAmount);

private:
    mutable std::mutex mutex_;
    std::map<std::string, Session> sessions_;
};

} // namespace tarnwick::sandbox
