#pragma once

#include "checkout/discount/DiscountModeEntry.h"
#include "platform/foundation/Json.h"

#include <optional>
#include <string>

namespace tarnwick {

namespace platform {
    struct HttpResponse;
}

// The gateway's answer to a discount code, as both discount screens read it.
class DiscountReply {
public:
    enum class Outcome {
        transportFailure, // the request failed on its way
        quiet, // no body, a body that is not JSON, or JSON that is no object: nothing to show
        answered, // a reply object
    };

    // Writes the console notes: the failure's description, "Error catched" for a body that is not JSON.
    static DiscountReply read(const platform::HttpResponse& response);

    Outcome outcome = Outcome::quiet;
    platform::Json object;

    // "status" through the Boolean view: the code is accepted.
    bool accepted() const;
    // Whether "msg" is present (null included), and its text ("" when it is no text).
    bool hasMessage() const;
    std::string message() const;
    // The refusal to show: "error" when present, else "msg_desc" when present, else the generic text;
    // nothing when the chosen member is present but no text.
    std::optional<std::string> refusalText() const;
    std::optional<DiscountModeEntry> modeEntry(const std::string& modeSelected) const;
    // "discount_desc" when it is text, else "".
    std::string discountDescription() const;

    static inline const std::string genericRefusal = "Sorry,Something went wrong";
};

} // namespace tarnwick
