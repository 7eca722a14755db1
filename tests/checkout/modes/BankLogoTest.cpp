/*
 * Checks how a bank's logo path becomes a file name and a full address, and which gateway base the
 * address starts from.
 */
#include "checkout/modes/BankLogo.h"

#include "ModesTestSupport.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using testing::ModesHarness;

    std::optional<std::string> address(const std::string& path, const std::string& base = "https://trial.gateway.test")
    {
        const auto url = BankLogo::logoAddress(base, path);
        return url ? std::optional(url->text()) : std::nullopt;
    }

    TEST(BankLogoTest, LogoNameIsTheLastPieceWithoutSurroundingBlanks)
    {
        // The name is what follows the last slash, with blanks and tabs trimmed but a newline
        // kept. Folders are dropped, so a/logo.png and b/logo.png share one name.
        EXPECT_EQ(BankLogo::logoName("/images/banks/abc.png"), "abc.png");
        EXPECT_EQ(BankLogo::logoName(" \t/images/a b.png  "), "a b.png");
        EXPECT_EQ(BankLogo::logoName("logo.png"), "logo.png");
        EXPECT_EQ(BankLogo::logoName("/images/"), "");
        EXPECT_EQ(BankLogo::logoName("/images/x.png\n"), "x.png\n");
        EXPECT_EQ(BankLogo::logoName("a/logo.png"), BankLogo::logoName("b/logo.png"));
    }

    TEST(BankLogoTest, OnlyPathsBelowTheGatewayAreFetched)
    {
        // The path follows directly on the base, so it must begin with a slash; ".evil.example" or
        // ":8443" would otherwise change the host or the port. Blanks become %20 and a lone %
        // becomes %25, while valid escapes such as %41 stay as they are.
        const struct {
            const char* path;
            std::optional<std::string> expected;
        } cases[] = {
            { "/images/banks/abc.png", "https://trial.gateway.test/images/banks/abc.png" },
            { "/images/a b.png", "https://trial.gateway.test/images/a%20b.png" },
            { "/images/%41.png", "https://trial.gateway.test/images/%41.png" },
            { "/images/a%20b.png", "https://trial.gateway.test/images/a%20b.png" },
            { "/images/100%.png", "https://trial.gateway.test/images/100%25.png" },
            { "/na", "https://trial.gateway.test/na" },
            { "NA", std::nullopt },
            { "", std::nullopt },
            { "na", std::nullopt },
            { " /images/abc.png", std::nullopt },
            { "images/abc.png", std::nullopt },
            { "@evil.example/x.png", std::nullopt },
            { ".evil.example/x.png", std::nullopt },
            { ":8443/x.png", std::nullopt },
        };
        for (const auto& c : cases)
            EXPECT_EQ(address(c.path), c.expected) << c.path;
    }

    TEST(BankLogoTest, BaseAddressFollowsTheRecordsMode)
    {
        ModesHarness harness;
        EXPECT_EQ(BankLogo::baseAddress(ModesHarness::payment("{}", "test").get()), ModesHarness::testBase);
        // The mode is compared exactly: "Test" with a capital counts as live, as does having no
        // record.
        EXPECT_EQ(BankLogo::baseAddress(ModesHarness::payment("{}", "Test").get()), ModesHarness::liveBase);
        EXPECT_EQ(BankLogo::baseAddress(nullptr), ModesHarness::liveBase);
    }

} // namespace
} // namespace tarnwick
