#pragma once

#include "platform/net/Url.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// A gateway base address as a host sets it. Form data (names, e-mail, phone, hash, access key)
// travels to it, so it is https, or http only to a loopback host (a local sandbox); and it is scheme,
// host and port alone, since the checkout appends its endpoints' paths.
class GatewayAddress {
public:
    // The address to use (a trailing "/" dropped), or nothing and, when asked for, why not.
    static std::optional<std::string> checked(std::string_view address, std::string* error = nullptr);
};

} // namespace tarnwick
