/*
 * Pins down how bankcodes records become lists of banks and how typed text filters them. Entries
 * are chosen by exact category and rank, kept as pairs of code and entry, and passed to the
 * search, which matches against one named field. The order of the results is checked along with
 * their content.
 */
#include "checkout/modes/BankList.h"
#include "checkout/modes/BankSearch.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::Json;

    // Keeps the order of the list, so comparisons on the result check the order too.
    std::vector<std::string> codes(const BankList::Banks& banks)
    {
        std::vector<std::string> result;
        for (const auto& bank : banks)
            result.push_back(bank.first);
        return result;
    }
    std::vector<std::string> names(const BankList::Banks& banks)
    {
        std::vector<std::string> result;
        for (const auto& bank : banks)
            result.push_back(bank.second["bank_name"].string());
        return result;
    }
    using Names = std::vector<std::string>;

    // The text must be valid JSON: the parse result is dereferenced directly.
    Json bankcodes(const char* text) { return *Json::parse(text); }

    TEST(BankListTest, CategoryFollowsTheFlagsWithWalletsFirst)
    {
        EXPECT_EQ(BankList::category(false, false), "Net Banking");
        EXPECT_EQ(BankList::category(true, false), "Cash Card");
        EXPECT_EQ(BankList::category(false, true), "Debit Card");
        // With both flags set, the first one wins.
        EXPECT_EQ(BankList::category(true, true), "Cash Card");
    }

    TEST(BankListTest, OnlyExactTextRanksAndCategoriesAreListed)
    {
        // OK1, OK2 and CSH are well formed; the others each miss one condition: a rank in
        // capitals, with a trailing blank, not text or absent, a category absent or in lower case,
        // or an entry that is no object. None of them may fall back to the minor list.
        const Json banks = bankcodes(R"({
            "OK1": {"qz_category":"major","category":"Net Banking"},
            "OK2": {"qz_category":"minor","category":"Net Banking"},
            "CAP": {"qz_category":"MAJOR","category":"Net Banking"},
            "BLK": {"qz_category":"major ","category":"Net Banking"},
            "NUM": {"qz_category":1,"category":"Net Banking"},
            "BOO": {"qz_category":true,"category":"Net Banking"},
            "NUL": {"qz_category":null,"category":"Net Banking"},
            "NOR": {"category":"Net Banking"},
            "NOC": {"qz_category":"minor"},
            "CAT": {"qz_category":"major","category":"net banking"},
            "CSH": {"qz_category":"major","category":"Cash Card"},
            "TXT": "not an entry"
        })");
        EXPECT_EQ(codes(BankList::popular(banks, BankList::netBanking)), Names { "OK1" });
        EXPECT_EQ(codes(BankList::others(banks, BankList::netBanking)), Names { "OK2" });
        EXPECT_EQ(codes(BankList::popular(banks, BankList::cashCard)), Names { "CSH" });
    }

    TEST(BankListTest, IssuersLeadWithThePopularOnesInReverseOrder)
    {
        const Json banks = bankcodes(R"({
            "A": {"qz_category":"major","category":"Cash Card"},
            "D": {"qz_category":"minor","category":"Cash Card"},
            "B": {"qz_category":"major","category":"Cash Card"},
            "X": {"qz_category":"major","category":"Debit Card"},
            "E": {"qz_category":"minor","category":"Cash Card"},
            "C": {"qz_category":"major","category":"Cash Card"}
        })");
        // The majors A, B and C come out reversed, while the minors D and E follow in record
        // order; X has another category and is left out. The popular list alone keeps record
        // order, so the reversal belongs to issuers.
        EXPECT_EQ(codes(BankList::issuers(banks, BankList::cashCard)), (Names { "C", "B", "A", "D", "E" }));
        EXPECT_EQ(codes(BankList::popular(banks, BankList::cashCard)), (Names { "A", "B", "C" }));
        EXPECT_EQ(codes(BankList::issuers(banks, BankList::debitCard)), Names { "X" });
    }

    TEST(BankListTest, BankcodesThatAreNoObjectListNothingOrTheirElements)
    {
        EXPECT_TRUE(BankList::issuers(Json::missing(), BankList::netBanking).empty());
        EXPECT_TRUE(BankList::issuers(Json(), BankList::netBanking).empty());
        EXPECT_TRUE(BankList::issuers(Json("text"), BankList::netBanking).empty());
        // An array is walked like an object, with the position as the code, so its first entry is
        // listed under "0".
        const Json array = bankcodes(R"([{"qz_category":"minor","category":"Net Banking"}])");
        EXPECT_EQ(codes(BankList::others(array, BankList::netBanking)), Names { "0" });
    }

    TEST(BankListTest, SearchFiltersTheWholeListOnEveryChange)
    {
        const Json banks = bankcodes(R"({
            "A": {"qz_category":"minor","category":"Net Banking","bank_name":"Bank A"},
            "B": {"qz_category":"minor","category":"Net Banking","bank_name":"Bank B"},
            "C": {"qz_category":"minor","category":"Net Banking","bank_name":"City Bank"},
            "E": {"qz_category":"minor","category":"Net Banking","bank_name":"ÉCOLE BANK"}
        })");
        // One search object serves every step, so text that gets shorter brings banks back.
        // Matching finds the text anywhere in the name and ignores case, even for É, but keeps
        // accents: "ecole" finds nothing. The trailing blank in "bank " drops City Bank, where
        // nothing follows the word.
        const BankSearch<BankList::Bank> all(BankList::others(banks, BankList::netBanking), "bank_name");
        const struct {
            const char* text;
            Names expected;
        } progression[] = {
            { "ba", { "Bank A", "Bank B", "City Bank", "ÉCOLE BANK" } },
            { "bank a", { "Bank A" } },
            { "bank ", { "Bank A", "Bank B" } },
            { "bank", { "Bank A", "Bank B", "City Bank", "ÉCOLE BANK" } },
            { "école", { "ÉCOLE BANK" } },
            { "ecole", {} },
            { "zz", {} },
            { "", { "Bank A", "Bank B", "City Bank", "ÉCOLE BANK" } },
        };
        for (const auto& step : progression)
            EXPECT_EQ(names(all.matching(step.text)), step.expected) << step.text;
    }

    TEST(BankListTest, EMISearchMatchesDisplayNames)
    {
        // The third entry has no display_name, so the "abc" in its bank_name is not found; empty
        // text still returns all three.
        const BankSearch<Json> banks(
            Json::parse(R"([{"display_name":"ABC BANK"},{"display_name":"Other"},{"bank_name":"abc"}])")->array(),
            "display_name");
        const auto found = banks.matching("abc");
        ASSERT_EQ(found.size(), 1U);
        EXPECT_EQ(found[0]["display_name"].string(), "ABC BANK");
        EXPECT_EQ(banks.matching("").size(), 3U);
    }

} // namespace
} // namespace tarnwick
