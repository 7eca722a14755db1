#pragma once

namespace tarnwick::sandbox {

class SandboxGateway;

// EMI options: the banks of the merchant's profile that offer instalments, each plan worked out on the
// amount the checkout sends, for an open session.
class EmiEndpoints {
public:
    static constexpr const char* emiOptionsPath = "/webservice/getEMIOptions";

    static void install(SandboxGateway& gateway);
};

} // namespace tarnwick::sandbox
