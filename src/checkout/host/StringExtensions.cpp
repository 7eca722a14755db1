/*
 * Trims, cuts and measures UTF-8 text, leaving the counting of visible characters to the
 * platform's Text.
 */
#include "checkout/host/StringExtensions.h"

#include "platform/foundation/Text.h"

namespace tarnwick {

using platform::Text;

std::string StringExtensions::trim(std::string_view text) { return Text::trimmingWhitespaceAndNewlines(text); }

std::string StringExtensions::className(std::string_view qualifiedName)
{
    // Either character ends the search, so "tarnwick::TopContentView" is cut after its second
    // colon. A name that ends in a separator gives "".
    const auto separator = qualifiedName.find_last_of(".:");
    return std::string(separator == std::string_view::npos ? qualifiedName : qualifiedName.substr(separator + 1));
}

std::string StringExtensions::substring(std::string_view text, std::ptrdiff_t offset)
{
    if (offset <= 0)
        return std::string(text);
    // Converted only after the test above, since a negative offset would wrap to a huge size.
    const std::size_t wanted = static_cast<std::size_t>(offset);
    const std::size_t total = Text::characterCount(text);
    if (wanted >= total)
        return {};
    // The cut lies where the head holds `wanted` characters and the tail the rest, so that no
    // character is split between them.
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so no cut may fall before them.
        if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            continue;
        // Both counts are needed. For "e", a combining accent and "x" with offset 1, the cut after
        // "e" has a head of 1 but a tail of 2; the cut after the accent gives 1 and 1, so "x" is
        // returned.
        if (Text::characterCount(text.substr(0, cut)) == wanted
            && Text::characterCount(text.substr(cut)) == total - wanted)
            return std::string(text.substr(cut));
    }
    return {};
}

std::size_t StringExtensions::strlength(std::string_view text) { return Text::characterCount(text); }

} // namespace tarnwick
