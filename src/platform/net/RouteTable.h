#pragma once

#include <set>
#include <string>
#include <string_view>

namespace tarnwick::platform {

// The kernel's routing tables as Linux shows them in /proc/net/route and /proc/net/ipv6_route.
class RouteTable {
public:
    // The interfaces that carry a usable default route (up, not a reject route), loopback excluded.
    static std::set<std::string> defaultRouteInterfaces(std::string_view ipv4Table, std::string_view ipv6Table);
};

} // namespace tarnwick::platform
