#pragma once

#include "checkout/modes/ModeScreenInputs.h"

#include <optional>
#include <string>

namespace tarnwick {

// The mode inputs plus what a card payment needs of the session: the key that encrypts card fields, the
// access key and the session's save-card and discount switches, and which kind of card is taken.
// The mode inputs are a virtual base: a card screen is also a payment screen, which has them too.
class CardScreenInputs : public virtual ModeScreenInputs {
public:
    std::optional<std::string> publicKey;
    std::optional<std::string> accessKey;
    bool isSaveCard = false;
    bool isDiscount = false;
    bool isDebit = false;
    bool isCredit = false;
};

} // namespace tarnwick
