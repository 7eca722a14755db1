/*
 * Parses the leading hexadecimal digits of a trimmed text into 32 bits, holding the running value
 * at the maximum instead of letting it wrap.
 */
#include "platform/foundation/HexScanner.h"

#include "platform/foundation/Text.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tarnwick::platform {

namespace {

    int hexDigit(char c)
    {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

} // namespace

std::optional<std::uint32_t> HexScanner::scanHexInt32(std::string_view text)
{
    const std::string trimmed = Text::trimmingWhitespaceAndNewlines(text);
    // A view into `trimmed`, which must outlive it.
    std::string_view rest = trimmed;
    // "0x" counts as a prefix only when a digit follows; otherwise the "0" is the number.
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') && hexDigit(rest[2]) >= 0) {
        rest.remove_prefix(2);
    }
    constexpr std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; digits < rest.size() && hexDigit(rest[digits]) >= 0; ++digits) {
        // Capping at each step keeps the sum far inside 64 bits, however long the run is.
        // "100000000" reaches 0x10000000 after eight digits; the ninth gives 0x100000000, which is
        // cut to 0xFFFFFFFF.
        value = std::min(limit, value * 16 + static_cast<std::uint64_t>(hexDigit(rest[digits])));
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace tarnwick::platform
