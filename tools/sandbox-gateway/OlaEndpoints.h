#pragma once

namespace tarnwick::sandbox {

class SandboxGateway;

// The wallet eligibility check: a session's customer may pay with the wallet unless the session's phone
// number ends in "0000".
class OlaEndpoints {
public:
    static constexpr const char* eligibilityPath = "/webservice/getOlaMoneyEligibility";

    static void install(SandboxGateway& gateway);
};

} // namespace tarnwick::sandbox
