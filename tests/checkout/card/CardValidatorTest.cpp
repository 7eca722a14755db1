/*
 * Pins down how CardValidator recognises brands, checks numbers and groups digits, mostly through
 * tables of inputs and expected results. The brand tests go through brandOf, which turns the
 * validator's brand-or-error answer into an optional; the others call the static functions
 * directly. No state is shared, so the tests can run in any order.
 */
#include "checkout/card/CardValidator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarnwick {
namespace {

    using Type = CardValidator::CardType;
    using Error = CardValidator::CardError;

    // A number without a brand gives nullopt, but the error behind it must be Error::invalid;
    // another error fails the test here, with the number in the message.
    std::optional<Type> brandOf(const std::string& number)
    {
        const auto detected = CardValidator::cardType(number);
        if (const auto* type = std::get_if<Type>(&detected))
            return *type;
        EXPECT_EQ(std::get<Error>(detected), Error::invalid) << number;
        return std::nullopt;
    }

    // The samples are mostly short prefixes, since the length belongs to the brand and not to the
    // digits typed so far: "6011" already gives 16.
    TEST(CardValidatorTest, EveryBrandHasItsKeyAndLongestNumber)
    {
        const struct {
            Type type;
            const char* key;
            const char* sample;
            int length;
        } brands[] = {
            { Type::amex, "amex", "3411111", 15 },
            { Type::visa, "visa", "4111111", 16 },
            { Type::mastercard, "mastercard", "5511111", 16 },
            { Type::discover, "discover", "6011", 16 },
            { Type::dinersClub, "dinersclub", "3011111", 14 },
            { Type::maestro, "maestro", "6759", 19 },
            { Type::elo, "elo", "509", 19 },
            { Type::visaelectron, "visaelectron", "4026", 19 },
            { Type::forbrugsforeningen, "forbrugsforeningen", "600", 19 },
            { Type::dankort, "dankort", "5019", 19 },
            { Type::rupay, "rupay", "6521 1", 19 },
            { Type::unionpay, "unionpay", "62", 16 },
            { Type::jcb, "jcb", "35280000", 19 },
        };
        // raw is both the brand's raw value and the row number, so the table needs a row for each
        // raw value below cardTypeCount, in that order. A new brand needs its row at the matching
        // place.
        for (int raw = 0; raw < CardValidator::cardTypeCount; ++raw) {
            const auto& brand = brands[raw];
            EXPECT_EQ(CardValidator::cardType(raw), brand.type);
            EXPECT_EQ(CardValidator::stringValue(brand.type), brand.key);
            EXPECT_EQ(brandOf(brand.sample), brand.type) << brand.key;
            EXPECT_EQ(CardValidator::validLength(brand.sample), brand.length) << brand.key;
        }
        // The thirteen brands take raw values 0 to 12, so -1 and 13 are the nearest values outside
        // and give nullopt.
        EXPECT_EQ(CardValidator::cardType(-1), std::nullopt);
        EXPECT_EQ(CardValidator::cardType(13), std::nullopt);
        // A number of no known brand has length 0, which callers must not take for a real limit.
        EXPECT_EQ(CardValidator::validLength("9999999"), 0);
    }

    // Neighbouring rows fix a boundary from both sides: 341111 has six digits and no brand,
    // 3411111 has seven and is Amex; 2711111 is Mastercard and 2811111 is nothing. Moving a
    // pattern or changing the order in which brands are tried shows up as a changed row.
    TEST(CardValidatorTest, BrandsStartAtTheirMinimumLengthAndEarlierBrandsWinOverlaps)
    {
        const struct {
            const char* number;
            std::optional<Type> brand;
        } cases[] = {
            // The anchored brands need seven digits (jcb: eight after 35).
            { "341111", std::nullopt },
            { "3411111", Type::amex },
            { "3711111", Type::amex },
            { "411111", std::nullopt },
            { "5111111", Type::mastercard },
            { "5611111", std::nullopt },
            { "2211111", Type::mastercard },
            { "2711111", Type::mastercard },
            { "2811111", std::nullopt },
            { "3051111", Type::dinersClub },
            { "3061111", std::nullopt },
            { "3611111", Type::dinersClub },
            { "3500000", std::nullopt },
            { "35000000", Type::jcb },
            { "2131000", Type::jcb },
            { "1800000", Type::jcb },
            // Discover is exactly four digits; a fifth makes it elo, rupay or nothing.
            { "6011", Type::discover },
            { "60110", std::nullopt },
            { "6599", Type::discover },
            { "65001", Type::elo },
            { "65210", Type::rupay },
            { "65400", std::nullopt },
            // Brands change while the number grows.
            { "4011", Type::elo },
            { "401100", Type::elo },
            { "4011000", Type::visa },
            { "417500", Type::visaelectron },
            { "4175000", Type::visa },
            { "622", Type::unionpay },
            { "6220", Type::maestro },
            { "88", Type::unionpay },
            { "5018", Type::maestro },
            { "5019", Type::dankort },
            { "6085", Type::rupay },
            { "6086", std::nullopt },
            // Where two brands match, the one tried first wins: four digits of 65 are Discover, also where
            // RuPay or Elo match, and the fifth leaves those; the Visa prefixes of Elo and Visa Electron are
            // Visa from seven digits on; Maestro's 6220 is also UnionPay's 62.
            { "6521", Type::discover },
            { "65211", Type::rupay },
            { "6539", Type::discover },
            { "65390", Type::rupay },
            { "6500", Type::discover },
            { "6516", Type::discover },
            { "65161", Type::elo },
            { "6550", Type::discover },
            { "65501", Type::elo },
            { "431200", Type::elo },
            { "4312000", Type::visa },
            { "440500", Type::visaelectron },
            { "4405000", Type::visa },
            { "62201", Type::maestro },
            { "62211", Type::unionpay },
            // Only digits count; blanks and dashes go.
            { "4111 1111 1111 1111", Type::visa },
            { "4111-1111-1111-1111", Type::visa },
            { "", std::nullopt },
            { "card", std::nullopt },
        };
        // The quotes in the message make the empty number and stray blanks visible when a row
        // fails.
        for (const auto& c : cases)
            EXPECT_EQ(brandOf(c.number), c.brand) << '"' << c.number << '"';
    }

    // Counting from the right, every second digit is doubled, and 9 is taken off a result above 9.
    // For 123456782 the doubled digits 8, 6, 4 and 2 become 7, 3, 8 and 4, the others add 18, and
    // the total of 40 divides by ten. Eight zeros also sum to a multiple of ten, so that row fails
    // on length alone.
    TEST(CardValidatorTest, LuhnNeedsNineDigitsAndTheRightCheckDigit)
    {
        const struct {
            const char* number;
            bool valid;
        } cases[] = {
            { "4111111111111111", true },
            { "4111 1111 1111 1111", true },
            { "4111-1111-1111-1111", true },
            { "4111111111111112", false },
            { "378282246310005", true },
            { "378282246310006", false },
            { "5555555555554444", true },
            { "6011111111111117", true },
            { "30569309025904", true },
            { "6759649826438453", true },
            // Long numbers have no upper limit, and no brand is needed.
            { "6304000000000000000", true },
            { "63040000000000000000000000", true },
            { "000000000", true },
            { "00000000", false },
            { "12345678", false },
            { "123456782", true },
            { "", false },
            { "abc", false },
        };
        for (const auto& c : cases) {
            EXPECT_EQ(CardValidator::isValidCardNumber(c.number), c.valid) << c.number;
            // performLuhnAlgorithm returns an error when the number is wrong and nothing when it
            // is right, so has_value is the reverse of isValidCardNumber.
            EXPECT_EQ(CardValidator::performLuhnAlgorithm(c.number).has_value(), !c.valid) << c.number;
        }
    }

    TEST(CardValidatorTest, CleaningGroupingAndRegrouping)
    {
        // U+0663 is an Arabic-Indic digit. It is dropped like the letter and the dash, so only 0
        // to 9 are kept.
        EXPECT_EQ(CardValidator::formattedCardNumber(" 4111-11a1\u0663 1 "), "41111111");
        using Groups = std::vector<std::string>;
        // The last group may be shorter than four. The parentheses keep the commas inside the
        // braces from splitting the macro's arguments.
        EXPECT_EQ(CardValidator::pairs("123456789"), (Groups { "1234", "5678", "9" }));
        // An exact multiple of four leaves no empty group at the end, and an empty text gives no
        // groups at all.
        EXPECT_EQ(CardValidator::pairs("1234"), (Groups { "1234" }));
        EXPECT_EQ(CardValidator::pairs(""), Groups {});
        // The rupee sign takes three bytes in UTF-8 but counts as one character, so the first
        // group holds the sign and three digits. Counting bytes would cut the text elsewhere.
        // Unlike formattedCardNumber, pairs keeps characters that are not digits.
        EXPECT_EQ(CardValidator::pairs("\u20B91234"), (Groups { "\u20B9123", "4" }));
        // Old separators are removed before grouping: "4111 111 1" becomes 41111111 and then "4111
        // 1111". Text already grouped comes back unchanged, so grouping can be repeated after each
        // edit. Twenty digits stay twenty, as grouping does not cut a number to its brand's
        // length.
        const struct {
            const char* text;
            const char* grouped;
        } cases[] = {
            { "41111", "4111 1" },
            { "4111 11", "4111 11" },
            { "4111 111 1", "4111 1111" },
            { "41111111111111111111", "4111 1111 1111 1111 1111" },
            { "4111-1111-1111-1111", "4111 1111 1111 1111" },
            { "", "" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(CardValidator::groupedCardNumber(c.text), c.grouped) << c.text;
    }

} // namespace
} // namespace tarnwick
