#pragma once

#include "platform/foundation/Json.h"

#include <optional>
#include <string>

namespace tarnwick {

namespace platform {
    struct HttpResponse;
}

// A reply of the UPI gateway calls (collect request, status poll, withdrawal), as the collect screen reads
// it: a failure (with the failure's description when there is one), or an object whose "status" reads
// "true" (accepted, final, confirmed) or not (refused, pending). A failure is `lost` when no answer came
// at all: the gateway may still have acted on the request.
class UPIReply {
public:
    // Writes the console notes: the failure's description, "Error catched" for a body that is not JSON.
    static UPIReply read(const platform::HttpResponse& response);

    bool failed = true;
    bool lost = false;
    std::optional<std::string> failure;
    platform::Json object;

    bool statusTrue() const { return object["status"].string() == "true"; }
    // The gateway's "error" says that it holds no collect request for the session (any letter case).
    bool saysNoRequest() const;
    // The gateway's outcome object, compact; "{}" when it is no object.
    std::string paymentResponseText() const;
    platform::Json paymentResponse() const;
};

} // namespace tarnwick
