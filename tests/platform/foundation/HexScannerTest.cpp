/*
 * Checks how a 32-bit hex number is read from the start of a text, past white space and an
 * optional 0x, up to the first character that is no hex digit.
 */
#include "platform/foundation/HexScanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace tarnwick::platform;

TEST(HexScanner, ReadsTheLeadingRunOfHexDigits)
{
    // A text without a leading digit gives no value, yet "0x" gives 0. Numbers too large stop at
    // the maximum: 100000000 is 2^32, one more than fits. Leading zeros do not count towards that
    // limit.
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases {
        { "1a3c96", 0x1a3c96 },
        { "1A3C96", 0x1a3c96 },
        { "abc", 0xabc },
        { "12G456", 0x12 },
        { "0x1F", 0x1f },
        { "0X1f", 0x1f },
        { "0xg", 0 },
        { "0x", 0 },
        { "  \n\tff", 0xff },
        { "\xC2\xA0" "ff", 0xff },
        { "ff ff", 0xff },
        { "FFFFFFFF", 0xFFFFFFFF },
        { "100000000", 0xFFFFFFFF },
        { "123456789ABC", 0xFFFFFFFF },
        { "00000000000000000001", 1 },
        { "zzzzzz", std::nullopt },
        { "#abc", std::nullopt },
        { "-1", std::nullopt },
        { "", std::nullopt },
        { " ", std::nullopt },
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(HexScanner::scanHexInt32(text), value) << text;
    }
}
