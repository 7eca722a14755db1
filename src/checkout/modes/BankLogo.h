#pragma once

#include "platform/net/Url.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

class Payment;

// Where a bank's logo lives: a path below the gateway's base address, as the bank entry gives it.
class BankLogo {
public:
    // The text a bank entry gives for "no logo".
    static inline const std::string noLogo = "NA";

    // The cache key: the path without surrounding blanks (line breaks stay), its last "/"-separated piece.
    static std::string logoName(std::string_view path);
    // The test gateway's base address when the record's mode is exactly "test", else the production one.
    static std::string baseAddress(const Payment* payment);
    // Whether the path names a logo at all: not "NA" and not empty.
    static bool hasLogo(std::string_view path);
    // The base address followed by the path, percent-encoded once (see LogoAddress). Nothing when the path
    // names no logo, does not start with "/", or the address would leave the gateway.
    static std::optional<platform::Url> logoAddress(std::string_view baseAddress, std::string_view path);
};

} // namespace tarnwick
