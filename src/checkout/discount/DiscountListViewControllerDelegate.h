#pragma once

#include "platform/foundation/Json.h"

namespace tarnwick {

// Hears the discount list's hand-back: the accepted code's entry for the payment mode (an object; empty
// when the customer confirmed before any code was accepted).
class DiscountListViewControllerDelegate {
public:
    virtual ~DiscountListViewControllerDelegate() = default;
    virtual void updateDiscountValues(const platform::Json& response) = 0;
};

} // namespace tarnwick
