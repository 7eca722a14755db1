#include "checkout/host/Color.h"

#include "platform/foundation/HexScanner.h"

namespace tarnwick {

platform::Color Color::fromHex(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    const std::uint32_t value = platform::HexScanner::scanHexInt32(text).value_or(0);
    const auto channel = [value](int shift) { return ((value >> shift) & 0xFF) / 255.0; };
    return platform::Color::rgba(channel(16), channel(8), channel(0), 1.0);
}

const platform::Color Color::redColor = Color::fromHex("B71C1C");
const platform::Color Color::gray = Color::fromHex("c7c7c7");
const platform::Color Color::startColor = Color::fromHex("1a3c96");
const platform::Color Color::endColor = Color::fromHex("3587d9");
const platform::Color Color::buttonColor = Color::fromHex("4BA202");
const platform::Color Color::buttonStartColor = Color::fromHex("1a3c96");
const platform::Color Color::buttonEndColor = Color::fromHex("3587d9");

} // namespace tarnwick
