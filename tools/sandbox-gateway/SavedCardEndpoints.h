#pragma once

namespace tarnwick::sandbox {

class SandboxGateway;

// Removing a stored card: `access_key` names the session, whose customer loses the card `saved_card_id`
// for the rest of the sandbox's run. Answers {"status": 1, "msg"} when the card is gone, {"status": 0,
// "msg"} for an unknown access key or a card the customer does not have.
class SavedCardEndpoints {
public:
    static constexpr const char* deletePath = "/webservice/deleteSavedCard";

    static void install(SandboxGateway& gateway);
};

} // namespace tarnwick::sandbox
