/*
 * Decides what happens to a card payment by looking the number up in a fixed table, and finds a
 * number for a wanted brand and outcome in the other direction. Both lookups scan the same table
 * from the top and take the first match, so a new card needs only a new row. The table never
 * changes after it is built and is shared by all callers.
 */
#include "TestCards.h"

#include <algorithm>

namespace tarnwick::sandbox {

// Each number is the brand's prefix, then 1s, then the outcome's digit (1 approve, 2 decline,
// 3 card validation, 4 bank page), then the Luhn check digit.
const std::vector<TestCards::Card>& TestCards::table()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; the language makes this first initialisation safe across threads. To add a row, work
    // out the check digit: for 411111111111112 the Luhn sum, doubling every second digit from the
    // right, is 4 + 12 + 8 + 7 = 31, so the check digit is 9 and the number ends in 29.
    static const std::vector<Card> cards {
        { "amex", "371111111111114", Outcome::approve },
        { "amex", "371111111111122", Outcome::decline },
        { "amex", "371111111111130", Outcome::cardValidation },
        { "amex", "371111111111148", Outcome::bankPage },
        { "visa", "4111111111111111", Outcome::approve },
        { "visa", "4111111111111129", Outcome::decline },
        { "visa", "4111111111111137", Outcome::cardValidation },
        { "visa", "4111111111111145", Outcome::bankPage },
        { "mastercard", "5555111111111111", Outcome::approve },
        { "mastercard", "5555111111111129", Outcome::decline },
        { "mastercard", "5555111111111137", Outcome::cardValidation },
        { "mastercard", "5555111111111145", Outcome::bankPage },
        { "discover", "6011111111111117", Outcome::approve },
        { "discover", "6011111111111125", Outcome::decline },
        { "discover", "6011111111111133", Outcome::cardValidation },
        { "discover", "6011111111111141", Outcome::bankPage },
        { "dinersclub", "30561111111113", Outcome::approve },
        { "dinersclub", "30561111111121", Outcome::decline },
        { "dinersclub", "30561111111139", Outcome::cardValidation },
        { "dinersclub", "30561111111147", Outcome::bankPage },
        { "maestro", "6759111111111113", Outcome::approve },
        { "maestro", "6759111111111121", Outcome::decline },
        { "maestro", "6759111111111139", Outcome::cardValidation },
        { "maestro", "6759111111111147", Outcome::bankPage },
        { "elo", "5067111111111112", Outcome::approve },
        { "elo", "5067111111111120", Outcome::decline },
        { "elo", "5067111111111138", Outcome::cardValidation },
        { "elo", "5067111111111146", Outcome::bankPage },
        { "visaelectron", "4917111111111117", Outcome::approve },
        { "visaelectron", "4917111111111125", Outcome::decline },
        { "visaelectron", "4917111111111133", Outcome::cardValidation },
        { "visaelectron", "4917111111111141", Outcome::bankPage },
        { "forbrugsforeningen", "6001111111111119", Outcome::approve },
        { "forbrugsforeningen", "6001111111111127", Outcome::decline },
        { "forbrugsforeningen", "6001111111111135", Outcome::cardValidation },
        { "forbrugsforeningen", "6001111111111143", Outcome::bankPage },
        { "dankort", "5019111111111111", Outcome::approve },
        { "dankort", "5019111111111129", Outcome::decline },
        { "dankort", "5019111111111137", Outcome::cardValidation },
        { "dankort", "5019111111111145", Outcome::bankPage },
        { "rupay", "6521111111111110", Outcome::approve },
        { "rupay", "6521111111111128", Outcome::decline },
        { "rupay", "6521111111111136", Outcome::cardValidation },
        { "rupay", "6521111111111144", Outcome::bankPage },
        { "unionpay", "6212111111111114", Outcome::approve },
        { "unionpay", "6212111111111122", Outcome::decline },
        { "unionpay", "6212111111111130", Outcome::cardValidation },
        { "unionpay", "6212111111111148", Outcome::bankPage },
        { "jcb", "3528111111111110", Outcome::approve },
        { "jcb", "3528111111111128", Outcome::decline },
        { "jcb", "3528111111111136", Outcome::cardValidation },
        { "jcb", "3528111111111144", Outcome::bankPage },
    };
    return cards;
}

// The whole number has to match, digit for digit: spaces or dashes make a table card unknown, and
// an unknown card gets bankPage. The number's shape and check digit are not examined here, so a
// caller that wants to refuse malformed numbers must do so itself.
TestCards::Outcome TestCards::outcome(const std::string& number)
{
    const auto& cards = table();
    // The row holds a plain C string, but the std::string on the other side makes this a
    // comparison of text, not of pointers.
    const auto found = std::find_if(cards.begin(), cards.end(), [&](const Card& card) { return card.number == number; });
    return found == cards.end() ? Outcome::bankPage : found->outcome;
}

std::optional<std::string> TestCards::number(const std::string& brand, Outcome outcome)
{
    const auto& cards = table();
    // The brand is matched exactly and in lower case, as the rows spell it. A pair of brand and
    // outcome occurs once in the table, so the order of the rows does not affect the result.
    const auto found = std::find_if(cards.begin(), cards.end(),
        [&](const Card& card) { return card.brand == brand && card.outcome == outcome; });
    // The explicit optional gives both branches a common type; nullopt and a bare C string have
    // none.
    return found == cards.end() ? std::nullopt : std::optional<std::string>(found->number);
}

} // namespace tarnwick::sandbox
