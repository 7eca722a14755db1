#pragma once

#include "platform/foundation/Json.h"

#include <string>

namespace tarnwick::demo {

// A checkout's result as the merchant's screen tells it to the customer: "Payment successful: ₹506.49"
// (what was charged, from the gateway's reply), "Payment failed", "Payment cancelled", ...
class ResultWords {
public:
    static std::string describe(const platform::Json& result);
};

} // namespace tarnwick::demo
