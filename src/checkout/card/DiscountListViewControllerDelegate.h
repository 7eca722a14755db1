#pragma once

#include "platform/foundation/Json.h"

namespace tarnwick {

// How the discount-code list hands an accepted code back to the screen that opened it: the gateway's
// entry for the screen's payment option ("discount_code", "offer_type", "discount_amount",
// "final_amount", "tarnwick_charge", "discounted_amount"), once per accepted code, on the main queue.
class DiscountListViewControllerDelegate {
public:
    virtual ~DiscountListViewControllerDelegate() = default;
    virtual void updateDiscountValues(const platform::Json& response) = 0;
};

} // namespace tarnwick
