#include "checkout/discount/DiscountModeEntry.h"

namespace tarnwick {

DiscountModeEntry::DiscountModeEntry(platform::Json members)
    : members_(std::move(members))
{
}

std::optional<DiscountModeEntry> DiscountModeEntry::in(const platform::Json& reply, const std::string& modeSelected)
{
    const platform::Json modes = reply["possible_tdr"];
    if (!modes.isObject())
        return std::nullopt;
    platform::Json entry = modes[modeSelected];
    if (!entry.isObject())
        return std::nullopt;
    return DiscountModeEntry(std::move(entry));
}

std::string DiscountModeEntry::discountCode() const { return members_["discount_code"].string(); }

std::string DiscountModeEntry::offerType() const { return members_["offer_type"].string(); }

double DiscountModeEntry::discountAmount() const { return members_["discount_amount"].number(); }

double DiscountModeEntry::finalAmount() const { return members_["final_amount"].number(); }

double DiscountModeEntry::tarnwickCharge() const { return members_["tarnwick_charge"].number(); }

double DiscountModeEntry::discountedAmount() const { return members_["discounted_amount"].number(); }

} // namespace tarnwick
