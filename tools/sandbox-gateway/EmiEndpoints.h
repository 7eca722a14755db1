#pragma once

#include <nlohmann/json.hpp>

namespace tarnwick::sandbox {

class MerchantProfile;
class SandboxGateway;

// EMI options: the banks of the merchant's profile that offer instalments, each plan worked out on the
// amount the checkout sends, for an open session.
class EmiEndpoints {
public:
    static constexpr const char* emiOptionsPath = "/webservice/getEMIOptions";

    static void install(SandboxGateway& gateway);
    // The profile's EMI banks as the reply lists them, each plan worked out on `amount`.
    static nlohmann::ordered_json offeredBanks(const MerchantProfile& profile, double amount);
};

} // namespace tarnwick::sandbox
