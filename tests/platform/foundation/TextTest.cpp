/*
 * Fixes how UTF-8 text is trimmed, counted, measured, searched, validated and capitalized. The
 * functions under test are static and keep to the user's notion of a character where it matters:
 * counting and searching treat a letter and its combining accent as one. Offsets are converted
 * between bytes and UTF-16 units, with positions inside a character or past the end moved to a
 * valid place instead of being refused. Non-ASCII input is written as escaped bytes, so what a
 * case holds does not depend on how an editor shows it.
 */
#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnwick::platform;

TEST(Text, TrimmingSetsDifferOnLineBreaks)
{
    struct Case {
        std::string text;
        std::string withoutWhitespaceAndNewlines;
        std::string withoutBlanks;
    };
    // Trimming blanks stops at a line break: "\n a \r\n" comes back whole, as a break sits at
    // either end. White space between words survives both variants.
    const std::vector<Case> cases {
        { "  a b \t", "a b", "a b" },
        { "\n a \r\n", "a", "\n a \r\n" },
        { "\xC2\xA0x\xE2\x80\x83", "x", "x" }, // no-break space, em space
        { "\xE2\x80\xA8x\xE2\x80\xA9", "x", "\xE2\x80\xA8x\xE2\x80\xA9" }, // line and paragraph separators
        { "\xC2\x85x\v\f", "x", "\xC2\x85x\v\f" }, // next line, vertical tab, form feed
        { "\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx" }, // zero-width space is no white space
        { " \t ", "", "" },
        { "\n", "", "\n" },
        { "", "", "" },
        { "\t\xC3\xA9\t", "\xC3\xA9", "\xC3\xA9" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text::trimmingWhitespaceAndNewlines(c.text), c.withoutWhitespaceAndNewlines) << c.text;
        EXPECT_EQ(Text::trimmingBlanks(c.text), c.withoutBlanks) << c.text;
    }
}

TEST(Text, CountsCharactersAsTheUserSeesThem)
{
    // Neither bytes nor code points are counted: the flag is eight bytes and two code points but
    // one character, and CR LF is one as well. The currency sign's literal is split before "100"
    // because a hex escape would swallow the digits after it.
    const std::vector<std::pair<std::string, std::size_t>> cases {
        { "", 0 },
        { "abc", 3 },
        { "e\xCC\x81", 1 }, // e + combining acute
        { "\xC3\xA9t\xC3\xA9", 3 },
        { "\xF0\x9F\x87\xAE\xF0\x9F\x87\xB3", 1 }, // flag: two regional indicators
        { "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1 }, // family, joined
        { "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", 2 }, // thumbs up with skin tone, then "!"
        { "a\r\nb", 3 },
        { "\xE2\x82\xB9" "100", 4 },
        { "\xFF", 1 },
    };
    for (const auto& [text, count] : cases) {
        EXPECT_EQ(Text::characterCount(text), count) << text;
    }
}

TEST(Text, ConvertsUtf16OffsetsAndRangesToBytesAndBackClamped)
{
    const std::string text = "a\xF0\x9F\x98\x80\xC3\xA9"; // "a", a smiley (two UTF-16 units), "é"
    EXPECT_EQ(Text::utf16Length(text), 4U);
    EXPECT_EQ(Text::utf16Length(""), 0U);
    // The characters start at bytes 0, 1 and 5. Unit 2 falls between the two halves of the smiley
    // and goes back to its start, byte 1; unit 99 is clamped to the end, byte 7.
    const std::vector<std::pair<std::size_t, std::size_t>> utf16ToBytes { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 5 },
        { 4, 7 }, { 99, 7 } };
    for (const auto& [utf16, bytes] : utf16ToBytes) {
        EXPECT_EQ(Text::byteOffset(text, utf16), bytes) << utf16;
    }
    // Bytes inside a character go back to its start too: byte 3 lies in the smiley and gives unit
    // 1, byte 6 lies in é and gives unit 3.
    const std::vector<std::pair<std::size_t, std::size_t>> bytesToUtf16 { { 0, 0 }, { 1, 1 }, { 3, 1 }, { 5, 3 },
        { 6, 3 }, { 7, 4 }, { 99, 4 } };
    for (const auto& [bytes, utf16] : bytesToUtf16) {
        EXPECT_EQ(Text::utf16Offset(text, bytes), utf16) << bytes;
    }
    // A range is a start and a length, and it is the two ends that get converted: units 1 to 3
    // become bytes 1 to 5, hence length 4. An end past the text is cut off, and a start past it
    // leaves an empty range at the end.
    EXPECT_EQ(Text::byteRange(text, { 1, 2 }), (Text::ByteRange { 1, 4 }));
    EXPECT_EQ(Text::byteRange(text, { 3, 10 }), (Text::ByteRange { 5, 2 }));
    EXPECT_EQ(Text::byteRange(text, { 9, 1 }), (Text::ByteRange { 7, 0 }));
    EXPECT_EQ(Text::byteRange(text, { 0, SIZE_MAX }), (Text::ByteRange { 0, 7 }));
    EXPECT_EQ(Text::utf16Range(text, { 1, 4 }), (Text::Utf16Range { 1, 2 }));
    EXPECT_EQ(Text::utf16Range(text, { 5, 100 }), (Text::Utf16Range { 3, 1 }));
}

TEST(Text, LocalizedCaseInsensitiveContainsIgnoresCaseButNotAccents)
{
    struct Case {
        std::string text;
        std::string part;
        std::string locale;
        bool contains;
    };
    const std::vector<Case> cases {
        { "ABC BANK", "abc", "", true },
        { "State Bank of India", "BANK OF", "en", true },
        { "State Bank", "banks", "en", false },
        { "Caf\xC3\xA9", "CAF\xC3\x89", "en", true },
        { "Caf\xC3\xA9", "cafe", "en", false },
        { "Cafe", "caf\xC3\xA9", "en", false },
        { "Cafe\xCC\x81", "CAF\xC3\x89", "en", true }, // decomposed é matches composed É
        { "Cafe\xCC\x81 Coffee", "cafe", "en", false }, // the accent belongs to the last letter
        { "Stra\xC3\x9F" "e", "STRASSE", "de", true },
        { "\xC4\xB0STANBUL", "istanbul", "tr", true }, // dotted capital I
        { "ISTANBUL", "istanbul", "tr", false }, // dotless in Turkish
        { "ISTANBUL", "istanbul", "en", true },
        { "anything", "", "en", false },
        { "", "a", "en", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text::localizedCaseInsensitiveContains(c.text, c.part, c.locale), c.contains)
            << c.text << " / " << c.part << " / " << c.locale;
    }
}

TEST(Text, RecognisesWellFormedUtf8)
{
    for (const std::string text : { "", "abc", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xE2\x82\xB9" }) {
        EXPECT_TRUE(Text::isValidUtf8(text)) << text;
    }
    // In turn: a byte UTF-8 never uses, a character cut short, a surrogate, an overlong form of
    // the slash, and a value above U+10FFFF.
    for (const std::string text : { "\xFF", "a\xC3", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80" }) {
        EXPECT_FALSE(Text::isValidUtf8(text)) << text;
    }
}

TEST(Text, CapitalizesEveryWordAndLowersTheRest)
{
    // White space starts a new word, an apostrophe or hyphen does not, so "o'neil-and" gets one
    // capital. The white space itself passes through unchanged, double blanks included.
    const std::vector<std::pair<std::string, std::string>> cases {
        { "cityrides", "Cityrides" },
        { "BEAN HOUSE", "Bean House" },
        { "mIxEd\tcase\nwords  here", "Mixed\tCase\nWords  Here" },
        { "o'neil-and co.", "O'neil-and Co." },
        { "\xC3\xA9toile \xC3\x89" "CLAIR", "\xC3\x89toile \xC3\x89" "clair" },
        { " leading", " Leading" },
        { "42 shops", "42 Shops" },
        { "", "" },
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Text::capitalized(text), expected) << text;
    }
}
