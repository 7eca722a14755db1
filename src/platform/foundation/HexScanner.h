#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick::platform {

// Reads hexadecimal numbers from the start of a text, as colour texts are read.
class HexScanner {
public:
    // Skips leading white space and line breaks, accepts one "0x" or "0X" prefix, then reads the run
    // of hexadecimal digits (either case) up to the first character that is not one; the rest of the
    // text is ignored. Too many digits give 0xFFFFFFFF. Nothing when there is no digit to read.
    // A leading "#" is the caller's to remove: it is not a digit.
    static std::optional<std::uint32_t> scanHexInt32(std::string_view text);
};

} // namespace tarnwick::platform
