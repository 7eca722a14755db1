#pragma once

#include "checkout/host/setBodyContent.h"

#include <string>

namespace tarnwick {

class Payment;

// The discount-code request: the seven fields both discount screens post to the gateway. The list
// screen puts the encrypted card number in `binNumber`, the dialog the card's first six digits.
struct DiscountForm {
    std::string accessKey;
    std::string txnId;
    std::string modeSelected;
    std::string binNumber;
    std::string discountCode;
    std::string savedcardId;

    // The fields in their order; "bank_wallet_name" is always empty.
    FormParameters parameters() const;
    // The test gateway's endpoint when the record's mode is exactly "test", else production's (also
    // without a record).
    static std::string endpoint(const Payment* payment);
    // The record's transaction id, "" without a record or id.
    static std::string txnIdOf(const Payment* payment);
};

} // namespace tarnwick
