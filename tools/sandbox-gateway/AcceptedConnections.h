#pragma once

namespace tarnwick::sandbox {

// The connections this process accepted on a loopback port and still holds open (Linux). A browser opens
// connections ahead of need and may never send a request on them; the server waits for one as long as it
// waits for a slow client, so a stop ends them itself rather than wait that long.
class AcceptedConnections {
public:
    // Shuts down each connection accepted on `port`: whoever waits to read from it reads its end at once.
    static void shutDown(int port);
};

} // namespace tarnwick::sandbox
