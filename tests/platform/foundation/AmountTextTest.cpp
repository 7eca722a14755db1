/*
 * Checks the conversions between doubles and amount texts: the shortest exact writers, the strict
 * parser and two ways of rounding to two places. The roundings differ on purpose-built values:
 * roundOff takes 2.675 to 2.68, while twoDecimals writes "2.67". The last test repeats a sample of
 * the calls under a comma-decimal locale, where the texts must not change.
 */
#include "platform/foundation/AmountText.h"
#include "platform/testing/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace tarnwick::platform;

namespace {

// The double a text spells, read without any locale.
double readBack(const std::string& text)
{
    // Stays 0 when the text does not begin with a number, since from_chars leaves it untouched on
    // failure.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

TEST(AmountText, WritesShortestRoundTripDigitsWithAFractionForWholeValues)
{
    struct Case {
        double value;
        std::string format;
        std::string decimal;
    };
    // The two writers differ only for whole values, where format adds ".0". Arithmetic residue is
    // kept, as in 7.000000000000001, and neither 1e21 nor 1e-7 turns into exponent form. 16777217
    // is 2^24 + 1, the first whole number a float cannot hold, so a detour through float would
    // show here.
    const std::vector<Case> cases {
        { 100, "100.0", "100" },
        { 11.8, "11.8", "11.8" },
        { 99.5, "99.5", "99.5" },
        { 99.99, "99.99", "99.99" },
        { 0.1 + 0.2, "0.30000000000000004", "0.30000000000000004" },
        { 100 * (7 / 100.0), "7.000000000000001", "7.000000000000001" },
        { 24.975, "24.975", "24.975" },
        { 0, "0.0", "0" },
        { -0.0, "-0.0", "-0" },
        { -12.5, "-12.5", "-12.5" },
        { -250, "-250.0", "-250" },
        { 131072, "131072.0", "131072" },
        { 131073.01, "131073.01", "131073.01" },
        { 150000, "150000.0", "150000" },
        { 16777217, "16777217.0", "16777217" },
        { 1e21, "1000000000000000000000.0", "1000000000000000000000" },
        { 1e-7, "0.0000001", "0.0000001" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AmountText::format(c.value), c.format);
        EXPECT_EQ(AmountText::decimal(c.value), c.decimal);
        // Negative zero equals zero in this comparison, so only the text checks above prove that
        // its sign is kept.
        EXPECT_EQ(readBack(AmountText::format(c.value)), c.value) << c.format;
    }
}

TEST(AmountText, ParsesOnlyWholeDecimalNumberTexts)
{
    // Digits may be missing on one side of the point, and a leading sign, an exponent or leading
    // zeros are accepted.
    const std::vector<std::pair<std::string, double>> numbers { { "12", 12 }, { "-0.5", -0.5 }, { "+3", 3 },
        { ".5", 0.5 }, { "5.", 5 }, { "1e3", 1000 }, { "2.5E-1", 0.25 }, { "100.50", 100.5 }, { "007", 7 } };
    for (const auto& [text, value] : numbers) {
        EXPECT_EQ(AmountText::parse(text), value) << text;
    }
    // The whole text must be a number, so surrounding spaces or trailing letters are refused
    // rather than skipped. "1e999" is too large for a double and gives nullopt, not infinity.
    for (const std::string text : { "", "+", "-", ".", "abc", "12abc", " 12", "12 ", "1e", "1e+", "inf", "nan",
             "0x1A", "1,000", "--1", "+-1", "1e999", "\xD9\xA1" }) {
        EXPECT_EQ(AmountText::parse(text), std::nullopt) << text;
    }
}

TEST(AmountText, RoundsHalfAwayFromZeroToTwoPlacesInDoubleArithmetic)
{
    // The product with 100 decides the direction. 2.675 * 100 comes out as exactly 267.5 and goes
    // up to 268, but 1.005 * 100 comes out as 100.49999999999999 and goes down to 100.
    const std::vector<std::pair<double, double>> cases { { 0.125, 0.13 }, { -0.125, -0.13 }, { 2.675, 2.68 },
        { -2.675, -2.68 }, { 1.005, 1.0 }, { 11.799, 11.8 }, { 0.005, 0.01 }, { -0.005, -0.01 }, { 0.285, 0.28 },
        { 0.1 + 0.2, 0.3 }, { 150000, 150000 }, { 0, 0 } };
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(AmountText::roundOff(value), rounded) << value;
    }
}

TEST(AmountText, WritesTwoDecimalsRoundedAsTheDoubleIs)
{
    // Here the exact binary value decides: the double 2.675 lies just below the half and goes
    // down. True ties go to the even digit, so 0.125 gives "0.12" and 0.375 gives "0.38".
    const std::vector<std::pair<double, std::string>> cases { { 10201.5, "10201.50" }, { 13, "13.00" },
        { 169.95, "169.95" }, { 506.485, "506.49" }, { 2.675, "2.67" }, { 0.125, "0.12" }, { 0.375, "0.38" },
        { -3.5, "-3.50" }, { 0, "0.00" }, { 1e21, "1000000000000000000000.00" }, { 1e-9, "0.00" } };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(AmountText::twoDecimals(value), text) << value;
    }
}

// A host started in a comma-decimal locale: the C library's numbers have a comma, every text here a point.
TEST(AmountText, NumbersHaveAPointInACommaDecimalLocale)
{
    const tarnwick::platform::testing::CommaDecimalLocale comma;
    if (!comma.isSet())
        GTEST_SKIP() << comma.whyNot();
    char c[16];
    std::snprintf(c, sizeof c, "%.2f", 509.85);
    // Proves that the comma locale is really in force; without it the checks below would pass for
    // the wrong reason.
    ASSERT_STREQ(c, "509,85") << "the C library writes with the locale's comma here";

    EXPECT_EQ(AmountText::format(11.8), "11.8");
    EXPECT_EQ(AmountText::format(100), "100.0");
    EXPECT_EQ(AmountText::decimal(99.5), "99.5");
    EXPECT_EQ(AmountText::twoDecimals(509.85), "509.85");
    EXPECT_EQ(AmountText::parse("506.49"), 506.49);
    // A comma makes the whole text invalid; it is not cut short to 506.
    EXPECT_EQ(AmountText::parse("506,49"), std::nullopt);
    EXPECT_EQ(AmountText::roundOff(2.675), 2.68);
}
