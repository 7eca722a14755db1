#pragma once

#include "platform/foundation/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

namespace platform {
    struct HttpResponse;
}

// The gateway's answer to the EMI options request, as the bank list acts on it.
class EMIOptionsReply {
public:
    enum class Outcome {
        quiet, // no usable reply (transport failure, no body, no JSON object): only the overlay goes
        listed, // "status" true with a "data" list: the EMI banks
        unlisted, // "status" true without a "data" list: the message, when there is one
        refused, // "status" false: the message, or the generic one
    };

    // Writes the console notes of the quiet cases ("Unable to load data" and the error's description,
    // "Error catched", "Unable to serialize data").
    static EMIOptionsReply read(const platform::HttpResponse& response);

    Outcome outcome = Outcome::quiet;
    std::vector<platform::Json> banks;
    // "msg_desc" when it is a text.
    std::optional<std::string> message;
};

} // namespace tarnwick
