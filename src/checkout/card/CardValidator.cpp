/*
 * Turns typed card text into bare digits and answers from those: brand, longest length, check
 * digit and display grouping. A constant table holds one row per brand, and the raw value of a
 * CardType is the index into it, so the enum, the table and cardTypeCount have to change together.
 * Brand detection walks that table from the top with patterns compiled on first use, and
 * validLength builds on its answer. Nothing is kept between calls except those compiled patterns.
 */
#include "checkout/card/CardValidator.h"

#include "platform/foundation/RegexPredicate.h"

#include <array>

namespace tarnwick {

namespace {

    struct Brand {
        const char* key;
        const char* pattern;
        int maximumLength;
    };

    // In raw-value order. Each pattern is matched against the whole cleaned number.
    constexpr std::array<Brand, CardValidator::cardTypeCount> brands { {
        { "amex", "^3[47][0-9]{5,}$", 15 },
        { "visa", "^4[0-9]{6,}$", 16 },
        { "mastercard", "^(5[1-5]|2[2-7])[0-9]{5,}$", 16 },
        { "discover", "^6(?:011|5[0-9]{2})$", 16 },
        { "dinersclub", "^3(?:0[0-5]|[68][0-9])[0-9]{4,}$", 14 },
        { "maestro", R"(^(5018|5020|5038|6304|6031|6220|6759|676[1-3])\d*)", 19 },
        { "elo", R"(^(4011|4312|4389|4514|4573|4576|5041|5066|5067|509|6362|6363|650|6516|6550)\d*)", 19 },
        { "visaelectron", R"(^(4026|417500|4405|4508|4844|4913|4917)\d*)", 19 },
        { "forbrugsforeningen", R"(^(600)\d*)", 19 },
        { "dankort", R"(^(5019)\d*)", 19 },
        { "rupay", R"(^(508[5-9]|60(6|7)[0-9]|608[0-5]|65(2|3)[0-9])\d*)", 19 },
        { "unionpay", R"(^(62|88)\d*)", 16 },
        { "jcb", "^(?:2131|1800|35[0-9]{3})[0-9]{3,}$", 19 },
    } };

    constexpr std::size_t minimumLuhnDigits = 9;

    // Indexes straight by raw value without a bounds check, so a type made from an outside number
    // must come through cardType(int).
    const Brand& brand(CardValidator::CardType type) { return brands[static_cast<std::size_t>(type)]; }

    // Compiled once: the number field asks on every keystroke.
    const std::array<platform::RegexPredicate, CardValidator::cardTypeCount>& predicates()
    {
        // The index pack builds each predicate in place from its own row, so predicate 3 belongs
        // to brands[3]. A function-local static is initialised once even when two threads arrive
        // together.
        static const auto compiled = [] {
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
                return std::array<platform::RegexPredicate, sizeof...(I)> { platform::RegexPredicate(brands[I].pattern)... };
            }(std::make_index_sequence<CardValidator::cardTypeCount>());
        }();
        return compiled;
    }

} // namespace

std::optional<CardValidator::CardType> CardValidator::cardType(int rawValue)
{
    if (rawValue < 0 || rawValue >= cardTypeCount)
        return std::nullopt;
    return static_cast<CardType>(rawValue);
}

std::string CardValidator::stringValue(CardType type) { return brand(type).key; }

int CardValidator::cardLength(CardType type) { return brand(type).maximumLength; }

std::variant<CardValidator::CardType, CardValidator::CardError> CardValidator::cardType(std::string_view text)
{
    const std::string digits = formattedCardNumber(text);
    const auto& tests = predicates();
    // The order decides: "4026" is too short for visa, which wants at least seven digits, and
    // comes out as visaelectron, while "4026000" stops at visa.
    for (int raw = 0; raw < cardTypeCount; ++raw) {
        if (tests[static_cast<std::size_t>(raw)].evaluate(digits))
            return static_cast<CardType>(raw);
    }
    return CardError::invalid;
}

std::optional<CardValidator::CardError> CardValidator::performLuhnAlgorithm(std::string_view text)
{
    const std::string digits = formattedCardNumber(text);
    if (digits.size() < minimumLuhnDigits)
        return CardError::invalid;
    int sum = 0;
    bool doubled = true;
    // Starts left of the check digit, which the length test above guarantees to exist, and doubles
    // every second digit from there. For 4111111111111111 the sum is 29; 29 * 9 = 261 ends in 1,
    // the check digit, so the number passes.
    for (auto digit = digits.rbegin() + 1; digit != digits.rend(); ++digit, doubled = !doubled) {
        int value = *digit - '0';
        if (doubled && (value *= 2) > 9)
            value -= 9;
        sum += value;
    }
    const int checkDigit = digits.back() - '0';
    if ((sum * 9) % 10 != checkDigit)
        return CardError::invalid;
    return std::nullopt;
}

std::string CardValidator::formattedCardNumber(std::string_view text)
{
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    return digits;
}

std::vector<std::string> CardValidator::pairs(std::string_view text)
{
    // Counted in characters (code points), not bytes: a continuation byte stays with its character.
    std::vector<std::string> groups;
    int characters = 0;
    for (const char c : text) {
        const bool startsCharacter = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (startsCharacter && characters++ % 4 == 0)
            groups.emplace_back();
        if (!groups.empty())
            groups.back() += c;
    }
    return groups;
}

std::string CardValidator::groupedCardNumber(std::string_view text)
{
    std::string grouped;
    for (const auto& group : pairs(formattedCardNumber(text)))
        grouped.append(grouped.empty() ? "" : " ").append(group);
    return grouped;
}

bool CardValidator::isValidCardNumber(std::string_view text) { return !performLuhnAlgorithm(text); }

int CardValidator::validLength(std::string_view text)
{
    const auto detected = cardType(text);
    const auto* type = std::get_if<CardType>(&detected);
    return type ? cardLength(*type) : 0;
}

} // namespace tarnwick
