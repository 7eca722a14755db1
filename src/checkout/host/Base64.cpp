/*
 * Converts bytes to Base64 text and back, three bytes to four digits at a time, through a 24-bit
 * group. Decoding looks digits up in a reverse table built at compile time from the same alphabet,
 * so the two directions cannot drift apart.
 */
#include "checkout/host/Base64.h"

#include <array>

namespace tarnwick {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeReverse()
{
    std::array<int, 256> table {};
    // -1 marks a character outside the alphabet; 0 would not do, since it is the value of 'A'.
    for (auto& entry : table)
        entry = -1;
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr std::array<int, 256> reverse = makeReverse();

} // namespace

std::string Base64::encode(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    out.reserve(4 * ((bytes.size() + 2) / 3));
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Missing bytes count as zero bits. The single byte 77 gives digits 19 and 16, then two
        // pads: "TQ==".
        const std::uint32_t group = (std::uint32_t { bytes[i] } << 16)
            | (left > 1 ? std::uint32_t { bytes[i + 1] } << 8 : 0U) | (left > 2 ? std::uint32_t { bytes[i + 2] } : 0U);
        out += alphabet[(group >> 18) & 0x3F];
        out += alphabet[(group >> 12) & 0x3F];
        out += left > 1 ? alphabet[(group >> 6) & 0x3F] : '=';
        out += left > 2 ? alphabet[group & 0x3F] : '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text)
{
    // Empty text passes and decodes to no bytes, which differs from the nullopt of a failure.
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // Stops at two, so a third "=" is taken as data and fails the lookup below, as does one in the
    // middle.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    const std::size_t dataLength = text.size() - padding;
    for (std::size_t i = 0; i < dataLength; ++i) {
        const int value = reverse[static_cast<unsigned char>(text[i])];
        if (value < 0)
            return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // A short last group holds 12 or 18 bits, of which the lowest 4 or 2 are filler and are
    // shifted out. "TQ==" leaves 19 * 64 + 16 = 1232, and 1232 >> 4 is 77; "TWE=" leaves 79236,
    // which gives 77 and 97.
    if (padding == 2) {
        out.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (padding == 1) {
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return out;
}

} // namespace tarnwick
