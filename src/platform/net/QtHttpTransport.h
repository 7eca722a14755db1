#pragma once

#include "platform/net/HttpTransport.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick::platform {

// HTTP over Qt's network stack. Peers must present a certificate chain that ends in a trusted
// authority and names the host; there is no way to relax that. A CA bundle (PEM file) adds
// authorities to the system's, for a gateway sandbox with its own certificate. A bundle that
// cannot be read or holds no certificate makes every request fail rather than trust less or more
// than asked. Redirects are followed (at most 20) only when they do not leave https; each hop is a
// request of its own, trusted as its address asks. A body past the request's `maxBodyBytes` ends the
// request as too large; its `deadlineSeconds` after the start, redirects included, it ends as timed
// out. Each lane has its own connections. Replies are read, and their size and deadline judged, on a
// network thread of the transport's own, so that however long the main thread is busy no reply piles
// up past its cap; `done` runs on the main thread. Requests still under way when the transport or the
// application ends are dropped (before the application's widgets go), without calling `done`.
class QtHttpTransport final : public HttpTransport {
public:
    // Told, on the network thread, how many bytes a reply holds each time more of it arrives: its body so
    // far and what is buffered unread.
    using HeldProbe = std::function<void(std::size_t heldBytes)>;

    struct Settings {
        std::optional<std::filesystem::path> caBundle;
        // For tests that follow what replies hold.
        HeldProbe onHeld;
    };

    explicit QtHttpTransport(Settings settings = {});
    ~QtHttpTransport() override;
    QtHttpTransport(const QtHttpTransport&) = delete;
    QtHttpTransport& operator=(const QtHttpTransport&) = delete;

    // Callable from any thread; a request started off the main thread goes out once the main thread
    // takes it up.
    void start(HttpRequest request, Done done) override;

private:
    struct Private;
    std::shared_ptr<Private> d;
};

} // namespace tarnwick::platform
