/*
 * Lets a client delete one of a customer's stored cards through an HTTP route. The access key
 * leads to a session, the session's form names the customer, and StoredCards does the removal.
 */
#include "SavedCardEndpoints.h"

#include "SandboxGateway.h"

namespace tarnwick::sandbox {

namespace {

    using Json = nlohmann::ordered_json;

    GatewayReply deleteSavedCard(SandboxGateway& gateway, const GatewayRequest& request)
    {
        const auto session = gateway.sessions().find(request.field("access_key"));
        if (!session)
            return GatewayReply::json(Json { { "status", 0 }, { "msg", "Invalid access key" } });
        // The customer's e-mail comes from the form that opened the session, not from this
        // request, so an access key reaches only its own customer's cards. Wrapping the form in a
        // request makes field() usable on it.
        const GatewayRequest started { "POST", SandboxGateway::sessionStartPath, session->form };
        if (!gateway.storedCards().remove(started.field("email"), request.field("saved_card_id")))
            return GatewayReply::json(Json { { "status", 0 }, { "msg", "Card not found" } });
        return GatewayReply::json(Json { { "status", 1 }, { "msg", "Card deleted successfully" } });
    }

} // namespace

void SavedCardEndpoints::install(SandboxGateway& gateway)
{
    gateway.addRoute("POST", deletePath,
        [&gateway](const GatewayRequest& request) { return deleteSavedCard(gateway, request); });
}

} // namespace tarnwick::sandbox
