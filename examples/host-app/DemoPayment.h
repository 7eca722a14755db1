#pragma once

#include <memory>
#include <string>

namespace tarnwick {
class Payment;
}

namespace tarnwick::demo {

// The merchant's side of a payment: the record built from a customer profile, with a fresh transaction
// id and the hash the merchant computes with its salt.
class DemoPayment {
public:
    // Throws std::runtime_error when the profile cannot be read. With `spoilHash` the hash is made with
    // another salt, so that the gateway refuses the session.
    static std::shared_ptr<Payment> make(const std::string& profilePath, bool spoilHash);
    // The customer profile's file: `pathOrName` itself, or for a bare name ("coupons") the profile of
    // that name shipped with the sample host; empty: "customer".
    static std::string profilePath(const std::string& pathOrName);
    // The merchant profile that a sandbox started for this customer answers from: the profile's
    // "sandbox_profile", a sandbox profile's file or name; empty: the sandbox's default.
    static std::string sandboxProfile(const std::string& profilePath);
};

} // namespace tarnwick::demo
