#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// Base64 with the standard alphabet and "=" padding, no line breaks.
class Base64 {
public:
    static std::string encode(const std::vector<std::uint8_t>& bytes);
    // Strict: every character must be of the alphabet, the length a multiple of four and the padding
    // present; white space and line breaks make the text fail, as does anything after padding.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

} // namespace tarnwick
