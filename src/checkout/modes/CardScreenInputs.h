#pragma once

#include "checkout/modes/ModeScreenInputs.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

// The mode inputs plus what a card payment needs of the session: the key that encrypts card fields, the
// access key and the session's save-card and discount switches, and which kind of card is taken.
// The mode inputs are a virtual base: a card screen is also a payment screen, which has them too.
class CardScreenInputs : public virtual ModeScreenInputs {
public:
    // What every opener hands a card screen alike: the record with the session's public key, access key,
    // coupons and save-card switch, where reports go, the amount, the mode and the kind of card. The
    // discount switch is each opener's own.
    void takeCardHandOff(const std::shared_ptr<Payment>& record, const std::shared_ptr<PaymentCallBack>& callback,
        std::optional<double> amount, const std::string& mode, bool debit);

    std::optional<std::string> publicKey;
    std::optional<std::string> accessKey;
    bool isSaveCard = false;
    bool isDiscount = false;
    bool isDebit = false;
    bool isCredit = false;
};

} // namespace tarnwick
