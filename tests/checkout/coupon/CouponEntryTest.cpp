/*
 * Checks how a coupon entry's id and amount are read from JSON of varying shapes, including wrong
 * types, missing fields and entries that are no object.
 */
#include "checkout/coupon/CouponEntry.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::Json;

    // Numbers and texts both count as long as the value is whole: 7.0 gives 7, while 7.5 is
    // refused rather than cut. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a
    // detour through one would end in 992. 1e300 lies beyond 64 bits.
    TEST(CouponEntryTest, OnlyWholeNumberIdsCanBeKept)
    {
        const struct {
            const char* entry;
            std::optional<std::int64_t> id;
        } cases[] = {
            { R"({"id":7})", 7 },
            { R"({"id":-3})", -3 },
            { R"({"id":"12"})", 12 },
            { R"({"id":7.0})", 7 },
            { R"({"id":9007199254740993})", 9007199254740993 },
            { R"({"id":7.5})", std::nullopt },
            { R"({"id":"7.5"})", std::nullopt },
            { R"({"id":"seven"})", std::nullopt },
            { R"({"id":true})", std::nullopt },
            { R"({"id":null})", std::nullopt },
            { R"({"id":[7]})", std::nullopt },
            { R"({"id":1e300})", std::nullopt },
            { R"({})", std::nullopt },
            { R"([{"id":7}])", std::nullopt },
        };
        for (const auto& c : cases)
            EXPECT_EQ(CouponEntry::id(*Json::parse(c.entry)), c.id) << c.entry;
    }

    // The number and the shown text are read apart: the text 100.50 counts as 100.5 but keeps its
    // last zero, and free counts as 0 yet is still shown. Null and missing both give 0 and an
    // empty text.
    TEST(CouponEntryTest, AmountsCountAsNumbersAndShowAsGiven)
    {
        const struct {
            const char* entry;
            double amount;
            const char* shown;
        } cases[] = {
            { R"({"amount":100})", 100, "100" },
            { R"({"amount":"100.50"})", 100.5, "100.50" },
            { R"({"amount":99.5})", 99.5, "99.5" },
            { R"({"amount":"free"})", 0, "free" },
            { R"({"amount":null})", 0, "" },
            { R"({})", 0, "" },
        };
        for (const auto& c : cases) {
            const Json entry = *Json::parse(c.entry);
            EXPECT_EQ(CouponEntry::amount(entry), c.amount) << c.entry;
            EXPECT_EQ(CouponEntry::amountText(entry), c.shown) << c.entry;
        }
    }

} // namespace
} // namespace tarnwick
