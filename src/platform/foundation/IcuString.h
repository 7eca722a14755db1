#pragma once

// Internal to the foundation's implementation files: UTF-8 text as ICU's UTF-16 string.

#include <unicode/unistr.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

namespace tarnwick::platform {

// Ill-formed UTF-8 becomes U+FFFD; texts beyond 2 GiB are cut there (ICU counts in 32-bit units).
inline icu::UnicodeString icuString(std::string_view text)
{
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length));
}

} // namespace tarnwick::platform
