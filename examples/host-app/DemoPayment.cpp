/*
 * Turns a customer profile in JSON into payment records a gateway can check. The constructor reads
 * the fields, key and salt once and fixes the order id; each next() then copies the fields, adds
 * an attempt number and hashes the result. The two static helpers serve the step before that,
 * finding the profile file and the sandbox profile it names.
 */
#include "DemoPayment.h"

#include "MerchantHash.h"
#include "paywithtarnwick/Payment.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace tarnwick::demo {

namespace {

    nlohmann::json readProfile(const std::string& profilePath)
    {
        std::ifstream in(profilePath);
        // With exceptions turned off, malformed text gives a discarded value, so bad JSON and
        // absent sections end in the same error below.
        const auto profile = nlohmann::json::parse(in, nullptr, false);
        if (!in || profile.is_discarded() || !profile.contains("merchant") || !profile.contains("payment"))
            throw std::runtime_error("host-app: cannot read the profile " + profilePath);
        return profile;
    }

    constexpr const char* otherSalt = "-not-this-one";

} // namespace

std::string DemoPayment::profilePath(const std::string& pathOrName)
{
    const std::string name = pathOrName.empty() ? "customer" : pathOrName;
    // A slash or a dot marks a path: "my.json" is used as it is, while "coupons" becomes
    // coupons.json in the shipped folder.
    if (name.find_first_of("/.") != std::string::npos)
        return name;
    return std::string(HOST_APP_PROFILES) + "/" + name + ".json";
}

std::string DemoPayment::sandboxProfile(const std::string& profilePath)
{
    const auto profile = readProfile(profilePath);
    const auto found = profile.find("sandbox_profile");
    return found != profile.end() && found->is_string() ? found->get<std::string>() : std::string();
}

DemoPayment::DemoPayment(const std::string& profilePath, bool spoilHash)
{
    const auto profile = readProfile(profilePath);
    // Values must be JSON strings; a bare number such as 1250.50 makes get throw.
    for (const auto& [name, value] : profile["payment"].items())
        record_[name] = value.get<std::string>();
    record_["key"] = profile["merchant"]["key"].get<std::string>();
    salt_ = profile["merchant"]["salt"].get<std::string>();
    spoilHash_ = spoilHash;
    const auto seconds
        = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // Seconds since the epoch tell orders of different runs apart.
    orderId_ = "DEMO-" + std::to_string(seconds.count());
}

std::string DemoPayment::description() const
{
    const auto field = [this](const char* name) {
        const auto found = record_.find(name);
        return found == record_.end() ? std::string() : found->second;
    };
    return field("productinfo") + ", \u20B9" + field("amount") + " (order " + orderId_ + ")";
}

std::shared_ptr<Payment> DemoPayment::next()
{
    // Works on a copy, so nothing from one attempt reaches the next.
    auto record = record_;
    record["txnid"] = orderId_ + "-" + std::to_string(++attempts_);
    // The transaction id must be set before this, as the hash has to match the id that is sent.
    record["hash"] = sandbox::MerchantHash::compute(record, spoilHash_ ? salt_ + otherSalt : salt_);
    record["salt"] = salt_;
    return std::make_shared<Payment>(record);
}

} // namespace tarnwick::demo
