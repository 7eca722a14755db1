/*
 * Checks case-insensitive search over a list of names. Each pass of the outer loop folds the whole
 * list for one locale, then sends that locale's cases through matching(), which folds the searched
 * part and gathers the names containing it in list order.
 */
#include "platform/foundation/FoldedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::platform {
namespace {

    using Names = std::vector<std::string>;

    Names matching(const Names& names, const std::vector<FoldedText>& folded, const std::string& part,
        const char* locale)
    {
        const FoldedText searched(part, locale);
        Names found;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (folded[i].contains(searched))
                found.push_back(names[i]);
        }
        return found;
    }

    // One list folded once serves every search, with the locale's case rules and whole characters only.
    TEST(FoldedText, AListFoldedOnceServesEverySearch)
    {
        // One literal is split before its e, as the compiler would otherwise read \x9Fe as a
        // single escape.
        const Names names { "ABC BANK", "Caf\xC3\xA9", "Cafe\xCC\x81 Coffee", "Stra\xC3\x9F" "e", "\xC4\xB0STANBUL",
            "ISTANBUL", "a\r\nb", "a\rb", "", "\xF0\x9F\x98\x80 Bank" };
        // Accents count, so "cafe" finds nothing, while the composed and the combining spelling of
        // the accented letter match each other. CR LF is one character, so "\r" misses "a\r\nb".
        // An empty search finds no name, not even the empty one.
        const struct {
            const char* locale;
            std::string part;
            Names expected;
        } cases[] = {
            { "en", "bank", { "ABC BANK", "\xF0\x9F\x98\x80 Bank" } },
            { "en", "CAF\xC3\x89", { "Caf\xC3\xA9", "Cafe\xCC\x81 Coffee" } },
            { "en", "cafe", {} },
            { "de", "STRASSE", { "Stra\xC3\x9F" "e" } },
            { "en", "istanbul", { "ISTANBUL" } }, // the dotted capital folds to i + a combining dot
            { "tr", "istanbul", { "\xC4\xB0STANBUL" } },
            { "en", "\r", { "a\rb" } },
            { "en", "\xF0\x9F\x98\x80", { "\xF0\x9F\x98\x80 Bank" } },
            { "en", "", {} },
        };
        for (const char* locale : { "en", "tr", "de" }) {
            const auto folded = FoldedText::all(names, locale);
            ASSERT_EQ(folded.size(), names.size());
            for (const auto& c : cases) {
                // Made a string first, since == on two char pointers would compare addresses.
                if (std::string(c.locale) == locale)
                    EXPECT_EQ(matching(names, folded, c.part, locale), c.expected) << c.part << " / " << locale;
            }
        }
    }

} // namespace
} // namespace tarnwick::platform
