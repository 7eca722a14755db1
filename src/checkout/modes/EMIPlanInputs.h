#pragma once

#include "checkout/modes/CardScreenInputs.h"
#include "platform/foundation/Json.h"

#include <optional>

namespace tarnwick {

// The card inputs plus the EMI bank the customer chose, whole as the gateway sent it.
class EMIPlanInputs : public CardScreenInputs {
public:
    std::optional<platform::Json> emiBankObj;
};

} // namespace tarnwick
