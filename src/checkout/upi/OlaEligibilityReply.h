#pragma once

#include <string>

namespace tarnwick {

namespace platform {
    struct HttpResponse;
}

// The gateway's answer to the wallet eligibility check.
struct OlaEligibilityReply {
    enum class Outcome { eligible, notEligible, failed };

    // Writes "Error catched" for a body that is not JSON.
    static OlaEligibilityReply read(const platform::HttpResponse& response);

    Outcome outcome = Outcome::failed;
    // The gateway's "message", or the failure's description ("" when there is none).
    std::string text;
};

} // namespace tarnwick
