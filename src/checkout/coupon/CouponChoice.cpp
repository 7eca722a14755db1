/*
 * Works out how much cashback the customer may take as coupons and whether one more fits. Nothing
 * is held here between calls: the caller owns the list of chosen ids, and toggle changes it after
 * summing it afresh against the coupons passed in.
 */
#include "checkout/coupon/CouponChoice.h"

#include "checkout/coupon/CouponEntry.h"
#include "checkout/modes/SessionReply.h"

#include <algorithm>

namespace tarnwick {

using platform::Json;

double CouponChoice::budget(const Payment* payment)
{
    const double percentage = SessionReply::data(payment, "cashback_percentage").number();
    return SessionReply::orderAmount(payment) * (percentage / 100.0);
}

double CouponChoice::total(const std::vector<std::int64_t>& chosen, const std::vector<Json>& coupons)
{
    double sum = 0;
    for (const std::int64_t id : chosen) {
        const auto entry = std::find_if(
            coupons.begin(), coupons.end(), [id](const Json& coupon) { return CouponEntry::id(coupon) == id; });
        // A chosen id that no listed coupon has adds nothing to the sum.
        if (entry != coupons.end())
            sum += CouponEntry::amount(*entry);
    }
    return sum;
}

CouponChoice::Outcome CouponChoice::toggle(
    std::vector<std::int64_t>& chosen, const std::vector<Json>& coupons, const Json& entry, double budget)
{
    const auto id = CouponEntry::id(entry);
    if (!id)
        return Outcome::notChoosable;
    if (const auto found = std::find(chosen.begin(), chosen.end(), *id); found != chosen.end()) {
        chosen.erase(found);
        return Outcome::dropped;
    }
    // With a budget of 50 and 30 chosen, a coupon of 20 is taken and one of 25 is refused.
    if (total(chosen, coupons) + CouponEntry::amount(entry) > budget)
        return Outcome::overBudget;
    chosen.push_back(*id);
    return Outcome::chosen;
}

} // namespace tarnwick
