#pragma once

namespace tarnwick::sandbox {

// The connections this process accepted on a loopback port and still holds open (Linux). A browser opens
// connections ahead of need and may never send a request on them; the server waits for one as long as it
// waits for a slow client, so a stop ends them itself rather than wait that long.
class AcceptedConnections {
public:
    // Shuts down each connection accepted on `port` (IPv4 or IPv6): whoever waits to read from it reads its
    // end at once. The server's threads close connections meanwhile, and a descriptor number they free may
    // be taken at once by another socket or file of the process: each connection is judged, and shut down,
    // through a descriptor of this call's own, so that nothing but a connection accepted on `port` is shut.
    static void shutDown(int port);
};

} // namespace tarnwick::sandbox
