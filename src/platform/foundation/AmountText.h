#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::platform {

// Numbers as the customer reads them and as gateway texts spell them. Money is held as double:
// a 32-bit float already shows wrong amounts above 131072 at two decimals.
class AmountText {
public:
    // The shortest decimal that reads back as the same double, in fixed notation (never an exponent),
    // with ".0" after a whole value: 100 -> "100.0", 11.8 -> "11.8", 0.1 + 0.2 -> "0.30000000000000004".
    static std::string format(double amount);
    // The same digits without the ".0" of a whole value: 100 -> "100", 99.5 -> "99.5".
    static std::string decimal(double value);
    // The number that the whole text spells: an optional sign, digits with an optional fraction
    // (or a fraction alone) and an optional exponent; nothing for any other text, blanks included.
    static std::optional<double> parse(std::string_view text);
    // Rounded to two places, ties away from zero, in double arithmetic: 0.125 -> 0.13,
    // -0.125 -> -0.13, but 1.005 -> 1.0 because 1.005 * 100 is just below 100.5.
    static double roundOff(double value);
};

} // namespace tarnwick::platform
