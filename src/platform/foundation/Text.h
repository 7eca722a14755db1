#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick::platform {

// Operations on UTF-8 text that need Unicode knowledge: trimming sets, user-perceived characters,
// the UTF-16 offsets that text-field and attributed-text ranges are given in, and search.
// Ill-formed UTF-8 counts as one replacement character per ill-formed sequence.
class Text {
public:
    // A range in UTF-16 code units, the unit of text-field edits and attributed-text runs.
    struct Utf16Range {
        std::size_t location = 0;
        std::size_t length = 0;
        bool operator==(const Utf16Range&) const = default;
    };
    // A range in bytes of the UTF-8 text.
    struct ByteRange {
        std::size_t offset = 0;
        std::size_t length = 0;
        bool operator==(const ByteRange&) const = default;
    };

    // Blanks, tabs, the Unicode space, line and paragraph separators, and the line breaks
    // (line feed, vertical tab, form feed, carriage return, next line).
    static bool isWhitespaceOrNewline(char32_t c);
    // Blanks and tabs only: the Unicode space separators and the tab; line breaks are not blanks.
    static bool isBlank(char32_t c);

    static std::string trimmingWhitespaceAndNewlines(std::string_view text);
    static std::string trimmingBlanks(std::string_view text);

    // Characters as the user sees them (extended grapheme clusters): "e" plus a combining accent,
    // a flag and a family emoji each count once.
    static std::size_t characterCount(std::string_view text);

    static std::size_t utf16Length(std::string_view text);
    // Offsets past the end clamp to the end; an offset inside a character moves back to its start.
    static std::size_t byteOffset(std::string_view text, std::size_t utf16Offset);
    static std::size_t utf16Offset(std::string_view text, std::size_t byteOffset);
    static ByteRange byteRange(std::string_view text, Utf16Range range);
    static Utf16Range utf16Range(std::string_view text, ByteRange range);

    // Whether `part` occurs in `text` ignoring letter case by the rules of a locale (the current one
    // when `localeName` is empty), but not ignoring accents. An empty `part` occurs nowhere.
    static bool localizedCaseInsensitiveContains(
        std::string_view text, std::string_view part, std::string_view localeName = {});

    static bool isValidUtf8(std::string_view text);

    // Every word (words are parted by whitespace and line breaks) with its first letter in title case
    // and the others in lower case: "hELLO wORLD" -> "Hello World". Characters are mapped one by one.
    static std::string capitalized(std::string_view text);
};

} // namespace tarnwick::platform
