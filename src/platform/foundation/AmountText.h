#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::platform {

// Numbers as the customer reads them and as gateway texts spell them. Money is held as double:
// a 32-bit float already shows wrong amounts above 131072 at two decimals. Every text here has a
// point for its decimal mark whatever the process's C or C++ locale says (Qt sets the C locale from
// the environment, and a comma-decimal one would make "509,85" of an amount): write and read numbers
// through these, never through printf, strtod, std::to_string of a double or an unimbued stream.
class AmountText {
public:
    // The shortest decimal that reads back as the same double, in fixed notation (never an exponent),
    // with ".0" after a whole value: 100 -> "100.0", 11.8 -> "11.8", 0.1 + 0.2 -> "0.30000000000000004".
    static std::string format(double amount);
    // The same digits without the ".0" of a whole value: 100 -> "100", 99.5 -> "99.5".
    static std::string decimal(double value);
    // Fixed notation with exactly two decimals, the value's exact binary fraction rounded to nearest (as
    // "%.2f" rounds it): 10201.5 -> "10201.50", 13 -> "13.00", 2.675 -> "2.67" (2.675 is just below).
    static std::string twoDecimals(double value);
    // The number that the whole text spells: an optional sign, digits with an optional fraction
    // (or a fraction alone) and an optional exponent; nothing for any other text, blanks included.
    static std::optional<double> parse(std::string_view text);
    // Rounded to two places, ties away from zero, in double arithmetic: 0.125 -> 0.13,
    // -0.125 -> -0.13, but 1.005 -> 1.0 because 1.005 * 100 is just below 100.5.
    static double roundOff(double value);
};

} // namespace tarnwick::platform
