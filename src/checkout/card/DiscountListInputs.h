#pragma once

#include "checkout/card/DiscountListViewControllerDelegate.h"
#include "checkout/modes/CardScreenInputs.h"
#include "platform/foundation/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

// What a card screen fills in on the discount-code list before pushing it: the card inputs, the codes
// offered for the mode, the card number (the list encrypts it for the gateway itself), the payment option
// the gateway prices ("debitcardview", "creditcardview") and where the accepted code goes. The list holds
// its delegate strongly; the opener keeps no reference to the list.
class DiscountListInputs : public CardScreenInputs {
public:
    std::string bin_number;
    std::shared_ptr<DiscountListViewControllerDelegate> delegate;
    std::string cardNumber;
    std::string paymentoption;
    std::vector<platform::Json> coupanList;
};

} // namespace tarnwick
