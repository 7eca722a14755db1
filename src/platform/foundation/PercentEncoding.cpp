/*
 * Encodes text byte by byte against a table of the bytes that may stay as they are. The tables are
 * built at compile time, one for form bodies and one for URL queries, and the public methods
 * differ only in the table and the two switches they pass to encode. The query forms check for
 * valid UTF-8 first and give nothing when it fails; the form encoder takes any bytes.
 */
#include "platform/foundation/PercentEncoding.h"

#include "platform/foundation/Text.h"

#include <array>
#include <cstdint>

namespace tarnwick::platform {

namespace {

    using ByteSet = std::array<bool, 256>;

    constexpr ByteSet byteSet(std::string_view marks)
    {
        ByteSet set {};
        for (int c = 0; c < 256; ++c) {
            set[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        }
        for (const char mark : marks) {
            // A char may be signed, so it is made unsigned before it serves as an index.
            set[static_cast<std::uint8_t>(mark)] = true;
        }
        return set;
    }

    constexpr ByteSet formKept = byteSet("*-._");
    constexpr ByteSet queryKept = byteSet("-._~!$&'()*+,;=:@/?");

    bool isHexDigit(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    }

    bool startsEscape(std::string_view text, std::size_t at)
    {
        // The length test comes before the two digits are read, so a "%" or "%4" at the end of the
        // text is no escape and its "%" gets encoded.
        return text[at] == '%' && at + 2 < text.size() && isHexDigit(text[at + 1]) && isHexDigit(text[at + 2]);
    }

    // `spaceAsPlus` is the form body's one exception to plain percent-encoding; `keepEscapes` leaves
    // escapes that are already there alone.
    std::string encode(std::string_view text, const ByteSet& kept, bool spaceAsPlus, bool keepEscapes = false)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        // Three bytes for each input byte is the worst case, so the loop can write without
        // checking for room. "a b" gets 9 bytes, of which a query uses 5 ("a%20b") and a form 3
        // ("a+b"); the rest is cut off at the end.
        std::string encoded(text.size() * 3, '\0');
        char* out = encoded.data();
        for (std::size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            const auto byte = static_cast<std::uint8_t>(c);
            // Only the "%" of an existing escape needs this exception: its two digits are in both
            // tables and pass through on the next rounds.
            if (kept[byte] || (keepEscapes && startsEscape(text, at))) {
                *out++ = c;
            } else if (spaceAsPlus && c == ' ') {
                *out++ = '+';
            } else {
                *out++ = '%';
                *out++ = hex[byte >> 4];
                *out++ = hex[byte & 0x0F];
            }
        }
        encoded.resize(static_cast<std::size_t>(out - encoded.data()));
        return encoded;
    }

} // namespace

std::string PercentEncoding::formUrlEncoded(std::string_view text)
{
    return encode(text, formKept, true);
}

std::optional<std::string> PercentEncoding::urlQueryEncoded(std::string_view text)
{
    if (!Text::isValidUtf8(text)) {
        return std::nullopt;
    }
    return encode(text, queryKept, false);
}

std::optional<std::string> PercentEncoding::urlQueryEncodedOnce(std::string_view text)
{
    if (!Text::isValidUtf8(text)) {
        return std::nullopt;
    }
    return encode(text, queryKept, false, true);
}

} // namespace tarnwick::platform
