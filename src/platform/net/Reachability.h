#pragma once

#include <optional>

namespace tarnwick::platform {

// Whether the network can be reached now, over a connection that is already up (nothing has to be
// dialled or set up first). Asked afresh on every call; nothing is cached or watched.
class Reachability {
public:
    // On Linux: a default route (IPv4 or IPv6) through an interface that is up and running, other
    // than loopback. Unreadable routing tables answer false.
    static bool isConnectedToNetwork();

    // Tests decide the answer here so that they never depend on the machine's network; nothing
    // (std::nullopt) gives the system's answer again.
    static void setOverride(std::optional<bool> reachable);
};

} // namespace tarnwick::platform
