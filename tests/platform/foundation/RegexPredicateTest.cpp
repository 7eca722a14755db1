/*
 * Checks pattern matching that accepts a text only when the pattern covers it from end to end. A
 * predicate is built from a pattern, reports whether that pattern is valid, and can then be asked
 * about many texts; a static shortcut takes text and pattern in one call and must agree with it.
 * An invalid pattern does not throw: it matches nothing.
 */
#include "platform/foundation/RegexPredicate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnwick::platform;

TEST(RegexPredicate, MatchesOnlyTheWholeText)
{
    struct Case {
        std::string pattern;
        std::string text;
        bool matches;
    };
    const std::string email = "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}";
    const std::string password = "^(?=.*[A-Za-z])(?=.*\\d)[A-Za-z\\d]{8,}$";
    // A dot stands for a whole character, not a byte or a UTF-16 unit: the two bytes of é and the
    // four of the smiley both match "^.$". An empty pattern covers the empty text and nothing
    // longer.
    const std::vector<Case> cases {
        { email, "a.b+c@example.co.in", true },
        { email, "a@b.c", false },
        { email, " a@b.co", false },
        { email, "a@b.co x", false },
        { "^\\d{3}-\\d{3}-\\d{4}$", "123-456-7890", true },
        { "^\\d{3}-\\d{3}-\\d{4}$", "123-456-78901", false },
        { "[A-Z]{5}[0-9]{4}[A-Z]{1}", "ABCDE1234F", true },
        { "[A-Z]{5}[0-9]{4}[A-Z]{1}", "ABCDE1234FG", false },
        { "[A-Z]{5}[0-9]{4}[A-Z]{1}", "abcde1234f", false },
        { password, "abc12345", true },
        { password, "abcdefgh", false },
        { password, "12345678", false },
        { password, "abc1234", false },
        { "^4[0-9]{6,}$", "4111111", true },
        { "^(?:5[1-5][0-9]{5,}|222[1-9][0-9]{3,})$", "2221000", true },
        { "^.$", "\xC3\xA9", true },
        { "^.$", "\xF0\x9F\x98\x80", true },
        { "", "", true },
        { "", "a", false },
    };
    for (const Case& c : cases) {
        const RegexPredicate predicate(c.pattern);
        EXPECT_TRUE(predicate.isValid()) << c.pattern;
        EXPECT_EQ(predicate.evaluate(c.text), c.matches) << c.pattern << " on " << c.text;
        EXPECT_EQ(RegexPredicate::matches(c.text, c.pattern), c.matches) << c.pattern << " on " << c.text;
    }
}

TEST(RegexPredicate, AnInvalidPatternMatchesNothing)
{
    for (const std::string pattern : { "(", "[a-", "a{2,1}", "(?<", "\\" }) {
        const RegexPredicate predicate(pattern);
        EXPECT_FALSE(predicate.isValid()) << pattern;
        // The pattern itself is among the texts, so a fallback to literal comparison would show up
        // here.
        for (const std::string& text : std::vector<std::string> { "", "(", "a", pattern }) {
            EXPECT_FALSE(predicate.evaluate(text)) << pattern << " on " << text;
        }
    }
}

TEST(RegexPredicate, CopiesEvaluateAlike)
{
    const RegexPredicate original("[0-9]+");
    RegexPredicate copy = original;
    EXPECT_TRUE(copy.evaluate("123"));
    EXPECT_FALSE(copy.evaluate("12a"));
    // Giving the copy a broken pattern must not reach the original, which is asked again below.
    copy = RegexPredicate("(");
    EXPECT_FALSE(copy.evaluate("("));
    EXPECT_TRUE(original.evaluate("4"));
}
