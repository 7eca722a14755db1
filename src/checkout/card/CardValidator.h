#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarnwick {

// The card-number logic behind card entry: cleaning a typed number to its digits, grouping it in fours,
// recognising the brand by an ordered list of patterns, and the Luhn check. Stateless; safe on any thread.
class CardValidator {
public:
    // The brands in the order they are tried: an earlier brand wins where patterns overlap.
    enum class CardType { amex, visa, mastercard, discover, dinersClub, maestro, elo, visaelectron,
        forbrugsforeningen, dankort, rupay, unionpay, jcb };
    static constexpr int cardTypeCount = 13;

    // Only `invalid` is ever given; every caller turns it at once into a false result or an image.
    enum class CardError { unsupported, invalid };

    // The brand of raw value 0 to 12; nothing outside.
    static std::optional<CardType> cardType(int rawValue);
    // The brand's key: its image's name and the card type the payment form sends ("dinersclub", ...).
    static std::string stringValue(CardType type);

    // The first brand whose pattern matches the whole cleaned number, or `CardError::invalid`.
    static std::variant<CardType, CardError> cardType(std::string_view text);
    // Nothing when the cleaned number has at least 9 digits and a right check digit; else `invalid`.
    static std::optional<CardError> performLuhnAlgorithm(std::string_view text);

    // The text's ASCII digits, everything else dropped.
    static std::string formattedCardNumber(std::string_view text);
    // The text cut into groups of four characters (the last may be shorter); none for the empty text.
    static std::vector<std::string> pairs(std::string_view text);
    // The digits of `text` in groups of four joined by one blank: "4111 1111 11".
    static std::string groupedCardNumber(std::string_view text);
    static bool isValidCardNumber(std::string_view text);
    // The longest number of the brand detected in `text`; 0 when there is none.
    static int validLength(std::string_view text);

private:
    static int cardLength(CardType type);
};

} // namespace tarnwick
