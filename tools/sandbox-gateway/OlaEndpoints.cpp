/*
 * Registers the wallet check and answers it from the stored session: the access key selects the
 * session, and the phone number posted when it was started decides the answer.
 */
#include "OlaEndpoints.h"

#include "SandboxGateway.h"

namespace tarnwick::sandbox {

namespace {

    using Json = nlohmann::ordered_json;

    GatewayReply eligibility(SandboxGateway& gateway, const GatewayRequest& request)
    {
        const auto session = gateway.sessions().find(request.field("access_key"));
        // Unknown and closed sessions get the same message.
        if (!session || session->state != "open")
            return GatewayReply::json(Json { { "status", false }, { "message", "Invalid access key" } });
        const auto phone = session->form.find("phone");
        const std::string number = phone == session->form.end() ? std::string() : phone->second;
        // The length test keeps size() - 4 from wrapping below zero; a shorter or absent number
        // counts as eligible.
        if (number.size() >= 4 && number.compare(number.size() - 4, 4, "0000") == 0)
            return GatewayReply::json(
                Json { { "status", false }, { "message", "This mobile number has no wallet with enough balance" } });
        return GatewayReply::json(Json { { "status", "true" }, { "message", "Your wallet can pay for this order" } });
    }

} // namespace

void OlaEndpoints::install(SandboxGateway& gateway)
{
    // The route keeps a reference to the gateway, so the gateway must outlive it.
    gateway.addRoute("POST", eligibilityPath, [&gateway](const GatewayRequest& request) { return eligibility(gateway, request); });
}

} // namespace tarnwick::sandbox
