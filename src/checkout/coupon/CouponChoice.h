#pragma once

#include "platform/foundation/Json.h"

#include <cstdint>
#include <vector>

namespace tarnwick {

class Payment;

// The rule by which the customer picks cashback coupons: the chosen ids, in the order chosen, live in
// the record's `selected_coupon`; their worth together may reach the budget but not pass it.
class CouponChoice {
public:
    enum class Outcome { chosen, dropped, overBudget, notChoosable };

    // The session's cashback budget: data.amount × (data.cashback_percentage ÷ 100), the division first
    // (amount 100 at 7 % gives 7.000000000000001); a missing value counts as 0.
    static double budget(const Payment* payment);
    // The worth of the chosen coupons added up in the order chosen; an id counts with the first entry
    // that has it. Summed afresh rather than kept as a running total, so dropping every coupon gives 0
    // again instead of a rounding remainder.
    static double total(const std::vector<std::int64_t>& chosen, const std::vector<platform::Json>& coupons);
    // A tap on `entry`: a chosen coupon is dropped whatever the budget; another is chosen when the total
    // with it stays within `budget` (equal counts); a coupon without an id changes nothing.
    static Outcome toggle(std::vector<std::int64_t>& chosen, const std::vector<platform::Json>& coupons,
        const platform::Json& entry, double budget);
};

} // namespace tarnwick
