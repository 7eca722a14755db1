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
};

} // namespace tarnwick::demo
