#pragma once

#include "platform/foundation/Json.h"

#include <optional>
#include <string>

namespace tarnwick {

// What an accepted discount code does to one payment mode: the member of the reply's "possible_tdr" named
// by the mode view name that was sent. The discount list hands it on whole; the card and saved-card
// screens read it through the accessors.
class DiscountModeEntry {
public:
    explicit DiscountModeEntry(platform::Json members);

    // The object member of `reply`'s "possible_tdr" named `modeSelected`; nothing when either is no object.
    static std::optional<DiscountModeEntry> in(const platform::Json& reply, const std::string& modeSelected);

    const platform::Json& json() const { return members_; }
    std::string discountCode() const;
    std::string offerType() const;
    double discountAmount() const;
    double finalAmount() const;
    double tarnwickCharge() const;
    double discountedAmount() const;

private:
    platform::Json members_;
};

} // namespace tarnwick
