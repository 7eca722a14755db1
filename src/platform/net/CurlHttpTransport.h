#pragma once

#include "platform/net/HttpTransport.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick::platform {

// HTTP/1.1 over libcurl and OpenSSL. Peers must present a certificate chain that ends in a trusted
// authority and names the host; there is no way to relax that. A CA bundle (PEM file) adds authorities to
// the system's, for a gateway sandbox with its own certificate. A bundle that cannot be read or holds no
// certificate makes every request fail rather than trust less or more than asked. The authorities are
// loaded once, by the transport's first TLS connection, and shared by all of them; TLS is 1.2 at least,
// whatever OpenSSL's configuration allows. Redirects are followed
// (at most 20) only when they do not leave https; each hop is a request of its own, trusted as its
// address asks. Replies are read on network threads of the transport's own, one per lane, each with its
// own connections, and their size is judged as the bytes leave the socket: a body past the request's
// `maxBodyBytes` (or announced as more) ends the request there as too large, so however fast a server
// sends and however long the main thread is busy, a reply never holds more than its cap and one read. Its
// `deadlineSeconds` after the start, redirects included, a request ends as timed out, even while its host
// name is still looked up: a lookup that a name server never answers holds neither the deadline, nor the
// lane's other requests, nor the transport's end, and is left to finish on a thread of its own. `done`
// runs on the main thread. Requests still under way when the transport or the application ends are
// dropped (before the application's widgets go), without calling `done`, even those whose outcome is
// already on its way.
class CurlHttpTransport final : public HttpTransport {
public:
    // Told, on a network thread, how many bytes a reply holds each time more of it arrives: its body so
    // far and what just arrived.
    using HeldProbe = std::function<void(std::size_t heldBytes)>;

    struct Settings {
        std::optional<std::filesystem::path> caBundle;
        // For tests that follow what replies hold.
        HeldProbe onHeld;
    };

    explicit CurlHttpTransport(Settings settings = {});
    // Stops the network threads at once, on whichever thread the transport ends. Ended off the main
    // thread, it returns once a completion already running there has ended: none runs after it.
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    // Callable from any thread; a request started off the main thread goes out once the main thread
    // takes it up.
    void start(HttpRequest request, Done done) override;

private:
    struct Private;
    std::shared_ptr<Private> d;
};

} // namespace tarnwick::platform
