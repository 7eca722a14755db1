/*
 * Tests an address for scheme, shape and transport, in that order, and returns it ready for a path
 * to be appended. The first test to fail supplies the reason.
 */
#include "checkout/host/GatewayAddress.h"

namespace tarnwick {

std::optional<std::string> GatewayAddress::checked(std::string_view address, std::string* error)
{
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error)
            *error = "The gateway address \"" + std::string(address) + "\" " + why;
        return std::nullopt;
    };
    const auto url = platform::Url::parse(address);
    if (!url || !url->isHttp())
        return fail("is not an http or https address.");
    if (!url->isOrigin())
        return fail("must be scheme, host and port only, without a path, query or fragment.");
    if (!url->carriesFormDataSafely())
        return fail("must use https; http is allowed only for a loopback host.");
    // This comes after the tests so that their messages quote the address as given. The paths
    // appended later bring their own "/".
    if (address.ends_with('/'))
        address.remove_suffix(1);
    return std::string(address);
}

} // namespace tarnwick
