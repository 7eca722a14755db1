/*
 * Parses both addresses and lets the second one through only if it points at the server of the
 * first.
 */
#include "checkout/modes/LogoAddress.h"

#include "platform/foundation/PercentEncoding.h"

namespace tarnwick {

std::optional<platform::Url> LogoAddress::onGateway(std::string_view baseAddress, std::string_view address)
{
    const auto base = platform::Url::parse(baseAddress);
    const auto encoded = platform::PercentEncoding::urlQueryEncodedOnce(address);
    auto parsed = encoded ? platform::Url::parse(*encoded) : std::nullopt;
    // Comparing schemes also refuses an http logo under an https base; an unparsable base refuses
    // every logo.
    if (!base || !parsed || !parsed->isHttp() || parsed->scheme() != base->scheme() || parsed->host() != base->host())
        return std::nullopt;
    return parsed;
}

} // namespace tarnwick
