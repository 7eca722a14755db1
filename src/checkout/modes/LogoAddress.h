#pragma once

#include "platform/net/Url.h"

#include <optional>
#include <string_view>

namespace tarnwick {

// Where the checkout may fetch a logo from: only the gateway itself. Bank and coupon logos both go
// through here, so a session reply can never make the checkout fetch from anywhere else.
class LogoAddress {
public:
    // `address` percent-encoded for a URL query once (escapes already in it stay as they are), when it
    // then is an http(s) address with the scheme and host of `baseAddress`; nothing otherwise.
    static std::optional<platform::Url> onGateway(std::string_view baseAddress, std::string_view address);
};

} // namespace tarnwick
