/*
 * Checks HTML escaping by comparing each text with the exact bytes expected.
 */
#include "platform/foundation/HtmlEscaping.h"

#include <gtest/gtest.h>

namespace tarnwick::platform {
namespace {

    TEST(HtmlEscaping, EscapesEveryCharacterThatCouldEndAnAttributeOrOpenATag)
    {
        // An ampersand is escaped even where it already starts an entity, so escaping a text twice
        // changes it twice. The UTF-8 bytes of accented letters and symbols pass through
        // unchanged.
        const struct {
            std::string value;
            std::string escaped;
        } cases[] = {
            { "plain", "plain" },
            { "a&b", "a&amp;b" },
            { "<script>", "&lt;script&gt;" },
            { "say \"hi\"", "say &quot;hi&quot;" },
            { "it's", "it&#39;s" },
            { "&amp;", "&amp;amp;" },
            { "Jos\xC3\xA9 \xE2\x82\xB9", "Jos\xC3\xA9 \xE2\x82\xB9" },
            { "", "" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(HtmlEscaping::escaped(c.value), c.escaped) << c.value;
    }

} // namespace
} // namespace tarnwick::platform
