#include "DemoPayment.h"

#include "MerchantHash.h"
#include "paywithtarnwick/Payment.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>

namespace tarnwick::demo {

std::shared_ptr<Payment> DemoPayment::make(const std::string& profilePath, bool spoilHash)
{
    std::ifstream in(profilePath);
    const auto profile = nlohmann::json::parse(in, nullptr, false);
    if (!in || profile.is_discarded() || !profile.contains("merchant") || !profile.contains("payment"))
        throw std::runtime_error("host-app: cannot read the profile " + profilePath);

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
