#include "checkout/modes/BankLogo.h"

#include "checkout/host/Constants.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Text.h"

namespace tarnwick {

std::string BankLogo::logoName(std::string_view path)
{
    const std::string trimmed = platform::Text::trimmingBlanks(path);
    const auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string BankLogo::baseAddress(const Payment* payment)
{
    return payment && Constants::isTestMode(payment->mode) ? Constants::BaseUrl_TEST() : Constants::BaseUrl();
}

bool BankLogo::hasLogo(std::string_view path) { return !path.empty() && path != noLogo; }

std::optional<platform::Url> BankLogo::logoAddress(std::string_view baseAddress, std::string_view path)
{
    if (!hasLogo(path) || !path.starts_with('/'))
        return std::nullopt;
    const auto base = platform::Url::parse(baseAddress);
    const auto encoded = platform::PercentEncoding::urlQueryEncoded(std::string(baseAddress).append(path));
    auto address = encoded ? platform::Url::parse(*encoded) : std::nullopt;
    if (!base || !address || address->scheme() != base->scheme() || address->host() != base->host())
        return std::nullopt;
    return address;
}

} // namespace tarnwick
