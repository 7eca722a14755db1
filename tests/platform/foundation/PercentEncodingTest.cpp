/*
 * Pins down three ways of percent-encoding text, as tables of input and expected output. The form
 * variant works byte by byte and accepts ill-formed UTF-8, while the two query variants return an
 * optional that is empty for it. The query variants part ways on a percent sign: one escapes it
 * whatever follows, the other leaves an escape that is already there.
 */
#include "platform/foundation/PercentEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tarnwick::platform;

TEST(PercentEncoding, FormBodiesKeepOnlyAlphanumericsAndStarHyphenDotUnderscore)
{
    // A space turns into a plus, so a literal plus has to become %2B to stay distinguishable. The
    // text with a zero byte is built with its length of 3, since a plain literal would end at the
    // zero.
    const std::vector<std::pair<std::string, std::string>> cases {
        { "abc XYZ 019", "abc+XYZ+019" },
        { "*-._", "*-._" },
        { "~", "%7E" },
        { "a+b", "a%2Bb" },
        { "a&b=c", "a%26b%3Dc" },
        { "100%", "100%25" },
        { "/?:@#[]", "%2F%3F%3A%40%23%5B%5D" },
        { "!$'()*,;", "%21%24%27%28%29*%2C%3B" },
        { "\xE2\x82\xB9", "%E2%82%B9" },
        { "caf\xC3\xA9", "caf%C3%A9" },
        { "line\nnext\r", "line%0Anext%0D" },
        { "ab/+c==", "ab%2F%2Bc%3D%3D" },
        { std::string("a\0b", 3), "a%00b" },
        { "\xFF", "%FF" },
        { "", "" },
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(PercentEncoding::formUrlEncoded(text), encoded) << text;
    }
}

TEST(PercentEncoding, UrlQueriesKeepTheQueryCharactersOfRfc3986)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        { "https://h.example/logo a.png?x=1&y=2", "https://h.example/logo%20a.png?x=1&y=2" },
        { "!$&'()*+,;=:@/?-._~", "!$&'()*+,;=:@/?-._~" },
        { "banks/%41.png", "banks/%2541.png" },
        { "#[]{}\"<>\\^`|", "%23%5B%5D%7B%7D%22%3C%3E%5C%5E%60%7C" },
        { "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf%C3%A9%20%F0%9F%98%80" },
        { "\t\n", "%09%0A" },
        { "", "" },
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(PercentEncoding::urlQueryEncoded(text), encoded) << text;
    }
    // A byte that never occurs in UTF-8, a lead byte followed by a full stop, and an encoded
    // surrogate (U+D800).
    for (const std::string text : { "\xFF", "logo\xC3.png", "\xED\xA0\x80" }) {
        EXPECT_EQ(PercentEncoding::urlQueryEncoded(text), std::nullopt) << text;
    }
}

TEST(PercentEncoding, UrlQueriesAreEncodedOnceWhenTheyMayHoldEscapes)
{
    // A percent sign counts as an escape only with two hex digits after it. In "%%41" the first
    // sign is followed by "%4" and becomes %25, while %41 stays. The lower-case %2a is kept as
    // written.
    const std::vector<std::pair<std::string, std::string>> cases {
        { "https://h.example/logo a.png", "https://h.example/logo%20a.png" },
        { "https://h.example/logo%20a.png", "https://h.example/logo%20a.png" },
        { "https://h.example/logo%2a b.png", "https://h.example/logo%2a%20b.png" },
        { "100%", "100%25" },
        { "50%off", "50%25off" },
        { "a%2", "a%252" },
        { "%%41", "%25%41" },
        { "caf\xC3\xA9", "caf%C3%A9" },
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(PercentEncoding::urlQueryEncodedOnce(text), encoded) << text;
        // Encoding the result again changes nothing.
        EXPECT_EQ(PercentEncoding::urlQueryEncodedOnce(encoded), encoded) << text;
    }
    EXPECT_EQ(PercentEncoding::urlQueryEncodedOnce("\xFF"), std::nullopt);
}
