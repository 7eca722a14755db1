#include "DemoPayment.h"

#include "MerchantHash.h"
#include "paywithtarnwick/Payment.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>

namespace tarnwick::demo {

namespace {

    nlohmann::json readProfile(const std::string& profilePath)
    {
        std::ifstream in(profilePath);
        const auto profile = nlohmann::json::parse(in, nullptr, false);
        if (!in || profile.is_discarded() || !profile.contains("merchant") || !profile.contains("payment"))
            throw std::runtime_error("host-app: cannot read the profile " + profilePath);
        return profile;
    }

} // namespace

std::string DemoPayment::profilePath(const std::string& pathOrName)
{
    const std::string name = pathOrName.empty() ? "customer" : pathOrName;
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

std::shared_ptr<Payment> DemoPayment::make(const std::string& profilePath, bool spoilHash)
{
    const auto profile = readProfile(profilePath);

    std::map<std::string, std::string> record;
    for (const auto& [name, value] : profile["payment"].items())
        record[name] = value.get<std::string>();
    const auto seconds
        = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    record["txnid"] = "DEMO-" + std::to_string(seconds.count());
    record["key"] = profile["merchant"]["key"].get<std::string>();
    const std::string salt = profile["merchant"]["salt"].get<std::string>();
    record["hash"] = sandbox::MerchantHash::compute(record, spoilHash ? salt + "-not-this-one" : salt);
    record["salt"] = salt;
    return std::make_shared<Payment>(record);
}

} // namespace tarnwick::demo
