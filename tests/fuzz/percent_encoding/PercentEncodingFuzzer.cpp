// Form bodies and URL queries: whatever the bytes, the encoding decodes back to them and holds only
// the characters its set keeps.
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Reads upper-case hex digits only, so 'A' gives 10 and 'a' gives -1. The -1 makes decode fail, so
// an escape written in lower case ends in a trap.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // lower-case digits are never written
}

// Gives nullopt for a malformed escape. A nullopt never equals a string, so the comparisons below
// trap on bad escapes just as they do on wrong bytes.
std::optional<std::string> decode(std::string_view encoded, bool plusIsSpace)
{
    std::string text;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%') {
            // Both digits must exist: "%4" stops here because 0 + 2 >= 2, while "%41" passes.
            if (i + 2 >= encoded.size())
                return std::nullopt;
            const int high = hexValue(encoded[i + 1]);
            const int low = hexValue(encoded[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            text += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            text += plusIsSpace && encoded[i] == '+' ? ' ' : encoded[i];
        }
    }
    return text;
}

// Lets any '%' through unchecked; decode is what proves that two digits follow it.
bool onlyKept(std::string_view encoded, std::string_view marks)
{
    for (const char c : encoded) {
        const bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alphanumeric && c != '%' && marks.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using tarnwick::platform::PercentEncoding;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string form = PercentEncoding::formUrlEncoded(text);
    // A space may be written as '+', so a literal plus must be escaped or it would decode to a
    // space.
    if (!onlyKept(form, "*-._+") || decode(form, true) != std::string(text))
        __builtin_trap();

    const auto query = PercentEncoding::urlQueryEncoded(text);
    // Unlike the form encoding, the query encoding must refuse text exactly when it is not valid
    // UTF-8.
    if (query.has_value() != tarnwick::platform::Text::isValidUtf8(text))
        __builtin_trap();
    if (query && (!onlyKept(*query, "-._~!$&'()*+,;=:@/?") || decode(*query, false) != std::string(text)))
        __builtin_trap();
    return 0;
}
