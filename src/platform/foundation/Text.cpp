/*
 * Trims, measures, converts offsets in and capitalises UTF-8 text. Most functions walk the text
 * with forEachCodePoint, which hands each character with its byte position to a visitor that can
 * stop the walk. Offsets are translated between bytes and UTF-16 units by counting from the start,
 * so each conversion takes time in proportion to the distance walked. Counting characters and
 * case-insensitive search go through ICU strings and folded text instead.
 */
#include "platform/foundation/Text.h"

#include "platform/foundation/FoldedText.h"
#include "platform/foundation/IcuString.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

namespace tarnwick::platform {

namespace {

    // Calls `visit(codePoint, byteOffset, byteLength)` for every character until it returns false;
    // an ill-formed sequence arrives as U+FFFD (or as a negative value when `strict`).
    template <class Visit>
    void forEachCodePoint(std::string_view text, Visit&& visit, bool strict = false)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        // ICU's macros index with 32-bit integers, so the walk covers at most INT32_MAX bytes;
        // isValidUtf8 turns longer texts away beforehand.
        const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
        std::int32_t index = 0;
        while (index < length) {
            const std::int32_t start = index;
            UChar32 c = 0;
            if (strict) {
                U8_NEXT(bytes, index, length, c);
            } else {
                U8_NEXT_OR_FFFD(bytes, index, length, c);
            }
            if (!visit(c, static_cast<std::size_t>(start), static_cast<std::size_t>(index - start))) {
                return;
            }
        }
    }

    std::size_t utf16Units(UChar32 c) { return c > 0xFFFF ? 2 : 1; }

    template <class InSet>
    std::string trimming(std::string_view text, InSet inSet)
    {
        // These start values cross over, so a text with nothing to keep leaves begin at or after
        // end and gives an empty string. For " a b " the kept characters sit at 1 and 3, so begin
        // is 1, end is 4 and the result is "a b". Ill-formed bytes arrive as U+FFFD, which is in
        // neither set, and are copied unchanged.
        std::size_t begin = text.size();
        std::size_t end = 0;
        forEachCodePoint(text, [&](UChar32 c, std::size_t offset, std::size_t length) {
            if (!inSet(static_cast<char32_t>(c))) {
                begin = std::min(begin, offset);
                end = offset + length;
            }
            return true;
        });
        return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
    }

    std::size_t saturatingAdd(std::size_t a, std::size_t b)
    {
        // Keeps a range with a huge length, meaning up to the end, from wrapping round to a small
        // offset.
        return b > std::numeric_limits<std::size_t>::max() - a ? std::numeric_limits<std::size_t>::max() : a + b;
    }
} // namespace

bool Text::isWhitespaceOrNewline(char32_t c)
{
    // Tab to carriage return and U+0085 are control characters outside the separator categories,
    // so they are listed by hand.
    return (c >= 0x09 && c <= 0x0D) || c == 0x85 || (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_Z_MASK) != 0;
}

bool Text::isBlank(char32_t c)
{
    // Line and paragraph separators are left out here, unlike in isWhitespaceOrNewline.
    return c == 0x09 || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

std::string Text::trimmingWhitespaceAndNewlines(std::string_view text)
{
    return trimming(text, isWhitespaceOrNewline);
}

std::string Text::trimmingBlanks(std::string_view text)
{
    return trimming(text, isBlank);
}

std::size_t Text::characterCount(std::string_view text)
{
    const icu::UnicodeString string = icuString(text);
    icu::BreakIterator& breaks = characterBreaks();
    // The iterator keeps a reference to the string, which therefore has to live until the loop is
    // done.
    breaks.setText(string);
    std::size_t count = 0;
    // first stands on the boundary at 0, so each later boundary closes one character; an empty
    // text has none and gives 0.
    breaks.first();
    while (breaks.next() != icu::BreakIterator::DONE) {
        ++count;
    }
    return count;
}

std::size_t Text::utf16Length(std::string_view text)
{
    std::size_t units = 0;
    forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) {
        units += utf16Units(c);
        return true;
    });
    return units;
}

std::size_t Text::byteOffset(std::string_view text, std::size_t utf16Offset)
{
    std::size_t units = 0;
    std::size_t result = text.size();
    forEachCodePoint(text, [&](UChar32 c, std::size_t offset, std::size_t) {
        units += utf16Units(c);
        // An offset inside a surrogate pair falls back to the start of its character. In "a😀b",
        // offsets 1 and 2 both give byte 1, offset 3 gives byte 5, and 4 or more gives the text's
        // size, 6.
        if (units > utf16Offset) {
            result = offset;
            return false;
        }
        return true;
    });
    return result;
}

std::size_t Text::utf16Offset(std::string_view text, std::size_t byteOffset)
{
    std::size_t units = 0;
    forEachCodePoint(text, [&](UChar32 c, std::size_t offset, std::size_t length) {
        // Only characters that end at or before the offset count, so an offset inside a character
        // also rounds down: byte 3 of "a😀b" gives 1.
        if (offset + length > byteOffset) {
            return false;
        }
        units += utf16Units(c);
        return true;
    });
    return units;
}

Text::ByteRange Text::byteRange(std::string_view text, Utf16Range range)
{
    const std::size_t begin = byteOffset(text, range.location);
    const std::size_t end = byteOffset(text, saturatingAdd(range.location, range.length));
    // Both ends round down in the same way, so end is never below begin. In "a😀b", location 1 and
    // length 2 give offset 1 and length 4, while length 1 covers half the pair and gives an empty
    // range.
    return ByteRange { begin, end - begin };
}

Text::Utf16Range Text::utf16Range(std::string_view text, ByteRange range)
{
    const std::size_t begin = utf16Offset(text, range.offset);
    const std::size_t end = utf16Offset(text, saturatingAdd(range.offset, range.length));
    return Utf16Range { begin, end - begin };
}

bool Text::localizedCaseInsensitiveContains(std::string_view text, std::string_view part, std::string_view localeName)
{
    return FoldedText(text, localeName).contains(FoldedText(part, localeName));
}

bool Text::isValidUtf8(std::string_view text)
{
    if (text.size() > INT32_MAX) {
        return false;
    }
    bool valid = true;
    forEachCodePoint(
        text,
        [&](UChar32 c, std::size_t, std::size_t) {
            // In strict mode an ill-formed sequence arrives as a negative value, and returning
            // false ends the walk at the first one.
            valid = c >= 0;
            return valid;
        },
        true);
    return valid;
}

std::string Text::capitalized(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    bool wordStart = true;
    forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) {
        const bool parting = isWhitespaceOrNewline(static_cast<char32_t>(c));
        // Only whitespace starts a new word, so "o'neil-smith" becomes "O'neil-smith". Title case
        // differs from upper case for a few letters such as "ǆ", which becomes "ǅ". These mappings
        // give one character for one, so "ß" stays as it is.
        const UChar32 mapped = parting ? c : (wordStart ? u_totitle(c) : u_tolower(c));
        wordStart = parting;
        std::uint8_t bytes[U8_MAX_LENGTH];
        std::int32_t length = 0;
        UBool failed = false;
        U8_APPEND(bytes, length, U8_MAX_LENGTH, mapped, failed);
        if (!failed)
            result.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
        return true;
    });
    return result;
}

} // namespace tarnwick::platform
