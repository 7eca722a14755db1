/*
 * Converts between doubles and text with `std::to_chars` and `std::from_chars`, which ignore the
 * locale. `format` extends the text of `decimal`, while `parse` strips the sign, checks the
 * spelling against its own grammar and only then converts. A failed conversion gives an empty
 * string or no value rather than an exception.
 */
#include "platform/foundation/AmountText.h"

#include <charconv>
#include <cmath>

namespace tarnwick::platform {

namespace {

    bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Moves past a run of digits and tells whether there was one.
    bool skipDigits(std::string_view text, std::size_t& at)
    {
        const std::size_t start = at;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
        }
        return at > start;
    }

    // Sign already removed: digits [. digits] | . digits, then [e|E [sign] digits].
    bool isUnsignedDecimal(std::string_view text)
    {
        std::size_t at = 0;
        bool digits = skipDigits(text, at);
        if (at < text.size() && text[at] == '.') {
            ++at;
            // `skipDigits` stands first because `||` would otherwise skip the call once integer
            // digits were found, leaving `at` before the 5 of "12.5" and failing the end check.
            // Digits on either side suffice: "5." and ".5" pass, "." does not.
            digits = skipDigits(text, at) || digits;
        }
        if (!digits) {
            return false;
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
                ++at;
            }
            // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
            if (!skipDigits(text, at)) {
                return false;
            }
        }
        return at == text.size();
    }

} // namespace

std::string AmountText::decimal(double value)
{
    // Shortest round-trip digits in fixed notation need at most 309 integer or 325 fraction digits.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string AmountText::twoDecimals(double value)
{
    char buffer[400];
    // The largest double has 309 integer digits; with a sign, the point and two decimals that
    // makes 313 characters, within the buffer.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string AmountText::format(double amount)
{
    std::string text = decimal(amount);
    // Infinities and NaN have no point either, but keep their text without ".0".
    if (std::isfinite(amount) && text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::optional<double> AmountText::parse(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    // `from_chars` does not accept a leading "+", so one sign is taken off here. A second one, as
    // in "+-5", then fails the grammar.
    const std::string_view magnitude = (!text.empty() && (text.front() == '+' || negative)) ? text.substr(1) : text;
    // This check also keeps out "inf" and "nan", which `from_chars` would read as numbers.
    if (!isUnsignedDecimal(magnitude)) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value);
    // A well-spelled number beyond the range of a double, such as "1e999", ends here with no
    // value.
    if (error != std::errc() || end != magnitude.data() + magnitude.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double AmountText::roundOff(double value)
{
    return std::round(value * 100) / 100;
}

} // namespace tarnwick::platform
