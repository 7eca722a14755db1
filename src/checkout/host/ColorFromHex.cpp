/*
 * Reads the text as one number, cuts it into three channels of 0 to 255 and scales them to
 * fractions for the platform. The text's length picks the way of cutting.
 */
#include "checkout/host/ColorFromHex.h"

#include "platform/foundation/HexScanner.h"
#include "platform/foundation/Text.h"

#include <cstdint>

namespace tarnwick {

namespace {

struct Components {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};

Components shortForm(std::uint32_t v)
{
    // Each digit fills both halves of its byte: 0xF80 gives 0xFF, 0x88 and 0x00.
    return { ((v >> 4) & 0xF0) | ((v >> 8) & 0x0F), (v & 0xF0) | ((v >> 4) & 0x0F), ((v << 4) & 0xF0) | (v & 0x0F) };
}

Components longForm(std::uint32_t v)
{
    return { (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF };
}

} // namespace

platform::Color colorFromHex(std::string_view text, double alpha)
{
    // The "#" goes first, because it would count as a character in the switch below.
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    const std::uint32_t value = platform::HexScanner::scanHexInt32(text).value_or(0);
    Components c;
    switch (platform::Text::characterCount(text)) {
    case 3:
        c = shortForm(value);
        break;
    case 6:
        c = longForm(value);
        break;
    default:
        break;
    }
    return platform::Color::rgba(c.red / 255.0, c.green / 255.0, c.blue / 255.0, alpha);
}

} // namespace tarnwick
