#pragma once

#include <string>

namespace tarnwick::sandbox {

class SandboxGateway;

// The bank logos below "/images/banks/" and the coupon images below "/images/coupons/": a drawn badge
// for every image of the merchant's profile, and bytes that are no image at all for the ones the profile
// marks as broken.
class BankLogoEndpoints {
public:
    static constexpr const char* logoFolder = "/images/banks/";
    static constexpr const char* couponFolder = "/images/coupons/";

    static void install(SandboxGateway& gateway);
    // The badge: a rounded square in `colour` with `initials` in white.
    static std::string badge(const std::string& colour, const std::string& initials);
};

} // namespace tarnwick::sandbox
