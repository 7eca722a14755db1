/*
 * Turns the logo path of a bank entry into a cache key and a full address. It keeps no state;
 * callers pass in the base address.
 */
#include "checkout/modes/BankLogo.h"

#include "checkout/host/Constants.h"
#include "checkout/modes/LogoAddress.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/Text.h"

namespace tarnwick {

std::string BankLogo::logoName(std::string_view path)
{
    const std::string trimmed = platform::Text::trimmingBlanks(path);
    const auto slash = trimmed.rfind('/');
    // "/logos/abc.png" gives "abc.png"; a path ending in "/" gives an empty name.
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string BankLogo::baseAddress(const Payment* payment)
{
    return payment && Constants::isTestMode(payment->mode) ? Constants::BaseUrl_TEST() : Constants::BaseUrl();
}

bool BankLogo::hasLogo(std::string_view path) { return !path.empty() && path != noLogo; }

std::optional<platform::Url> BankLogo::logoAddress(std::string_view baseAddress, std::string_view path)
{
    // The path is appended as it stands, so without a leading "/" its first characters would run
    // into the base address.
    if (!hasLogo(path) || !path.starts_with('/'))
        return std::nullopt;
    return LogoAddress::onGateway(baseAddress, std::string(baseAddress).append(path));
}

} // namespace tarnwick
