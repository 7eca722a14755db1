#pragma once

#include "checkout/modes/ModeScreenInputs.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

class PaymentCallBack;

// What the mode chooser fills in on the saved-cards screen before its view loads, beyond the mode inputs:
// the session's keys and discount switch. That screen names its reporting interface `kovCallBack` (the
// mode inputs' `paymentCallback` stays unset there). The mode inputs are a virtual base: the screen is
// also a payment screen, which has them too.
class SavedCardsInputs : public virtual ModeScreenInputs {
public:
    std::shared_ptr<PaymentCallBack> kovCallBack;
    std::optional<std::string> accessKey;
    bool isDiscount = false;
    std::optional<std::string> publicKey;
};

} // namespace tarnwick
