#include "checkout/host/Logger.h"
#include "checkout/host/StringExtensions.h"
#include "platform/testing/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class LoggerTest : public testing::Test {
protected:
    void TearDown() override { Logger::enableLog(true); }
};

TEST_F(LoggerTest, ErrorLinesAlwaysDebugLinesWhileEnabled)
{
    platform::testing::ConsoleCapture console;
    testing::internal::CaptureStdout();
    Logger::logError("Error", "");
    Logger::logDebug("Kov", "two\nlines");
    Logger::enableLog(false);
    Logger::logDebug("Kov", "hidden");
    Logger::logError("Kov", "shown");
    Logger::printLine("requesting data");
    EXPECT_EQ(console.text(),
        "PayWithTarnwick:Error:\nPayWithTarnwick:Kov:two\nlines\nPayWithTarnwick:Kov:shown\nrequesting data\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a library never writes to its host's stdout";
}

TEST(StringExtensionsTest, CharactersAreTheOnesTheUserSees)
{
    EXPECT_EQ(StringExtensions::strlength(""), 0U);
    EXPECT_EQ(StringExtensions::strlength("1a3c96"), 6U);
    EXPECT_EQ(StringExtensions::strlength("\xE2\x82\xB9" "100"), 4U);
    EXPECT_EQ(StringExtensions::strlength("e\xCC\x81"), 1U);

    const std::pair<std::ptrdiff_t, std::string> cuts[] = { { 0, "#1a3c96" }, { 1, "1a3c96" }, { -3, "#1a3c96" },
        { 7, "" }, { 9, "" } };
    for (const auto& [offset, rest] : cuts)
        EXPECT_EQ(StringExtensions::substring("#1a3c96", offset), rest) << offset;
    EXPECT_EQ(StringExtensions::substring("e\xCC\x81x", 1), "x");
    EXPECT_EQ(StringExtensions::substring("\xE2\x82\xB9" "5", 1), "5");
}

TEST(StringExtensionsTest, ClassNameIsTheLastComponent)
{
    EXPECT_EQ(StringExtensions::className("PayWithTarnwick.TopContentView"), "TopContentView");
    EXPECT_EQ(StringExtensions::className("tarnwick::TopContentView"), "TopContentView");
    EXPECT_EQ(StringExtensions::className("TopContentView"), "TopContentView");
}

TEST(StringExtensionsTest, TrimTakesWhiteSpaceAndLineBreaksAtBothEndsOnly)
{
    EXPECT_EQ(StringExtensions::trim(" \t a  b \r\n\u2028"), "a  b");
    EXPECT_EQ(StringExtensions::trim(" \n "), "");
}

} // namespace
} // namespace tarnwick
