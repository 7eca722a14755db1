#pragma once

#include <string>

namespace tarnwick::sandbox {

class SandboxGateway;

// The bank logos below "/images/banks/": a drawn badge for every logo of the merchant's profile, and
// bytes that are no image at all for the logos the profile marks as broken.
class BankLogoEndpoints {
public:
    static constexpr const char* logoFolder = "/images/banks/";

    static void install(SandboxGateway& gateway);
    // The badge: a rounded square in `colour` with `initials` in white.
    static std::string badge(const std::string& colour, const std::string& initials);
};

} // namespace tarnwick::sandbox
