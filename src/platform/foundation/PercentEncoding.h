#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::platform {

// Percent-encoding of UTF-8 text, byte by byte, with upper-case hexadecimal digits.
class PercentEncoding {
public:
    // A key or value of an application/x-www-form-urlencoded body (WHATWG URL Standard): ASCII letters
    // and digits and "*-._" stay, a space becomes "+", every other byte becomes "%XX".
    static std::string formUrlEncoded(std::string_view text);
    // A whole text for a URL query (RFC 3986): ASCII letters and digits, "-._~", "!$&'()*+,;=" and
    // ":@/?" stay, every other byte becomes "%XX" ("%" and the space included). Text that is not
    // valid UTF-8 cannot be encoded and gives nothing.
    static std::optional<std::string> urlQueryEncoded(std::string_view text);
    // The same, for text that may already hold escapes: a "%" followed by two hexadecimal digits stays
    // as it is, so an address is never encoded twice ("a%20b" stays, "a b" and "100%" are encoded).
    static std::optional<std::string> urlQueryEncodedOnce(std::string_view text);
};

} // namespace tarnwick::platform
