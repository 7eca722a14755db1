#pragma once

// Internal to the foundation's implementation files: UTF-8 text as ICU's UTF-16 string.

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tarnwick::platform {

// Ill-formed UTF-8 becomes U+FFFD; texts beyond 2 GiB are cut there (ICU counts in 32-bit units).
inline icu::UnicodeString icuString(std::string_view text)
{
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length));
}

// The user-perceived character boundaries of the root locale. Creating an iterator loads its rules, so each
// thread keeps one.
inline icu::BreakIterator& characterBreaks()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::BreakIterator>(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }();
    return *iterator;
}

} // namespace tarnwick::platform
