#pragma once

#include <map>
#include <memory>
#include <string>

namespace tarnwick {
class Payment;
}

namespace tarnwick::demo {

// The merchant's side of a payment: one order from a customer profile and, for every checkout of it, a
// fresh payment record with a transaction id of its own and the hash the merchant computes with its salt
// (a gateway takes each transaction id once).
class DemoPayment {
public:
    // Throws std::runtime_error when the profile cannot be read. With `spoilHash` the hash is made with
    // another salt, so that the gateway refuses the session.
    DemoPayment(const std::string& profilePath, bool spoilHash);
    // The customer profile's file: `pathOrName` itself, or for a bare name ("coupons") the profile of
    // that name shipped with the sample host; empty: "customer".
    static std::string profilePath(const std::string& pathOrName);
    // The merchant profile that a sandbox started for this customer answers from: the profile's
    // "sandbox_profile", a sandbox profile's file or name; empty: the sandbox's default.
    static std::string sandboxProfile(const std::string& profilePath);

    // The order's number, the same for every checkout of it.
    const std::string& orderId() const { return orderId_; }
    // What is bought and what it costs, as the merchant's screen shows them.
    std::string description() const;
    // The record for the next checkout: transaction id "<order>-<attempt>".
    std::shared_ptr<Payment> next();

private:
    std::map<std::string, std::string> record_;
    std::string salt_;
    bool spoilHash_ = false;
    std::string orderId_;
    int attempts_ = 0;
};

} // namespace tarnwick::demo
