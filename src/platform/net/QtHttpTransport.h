#pragma once

#include "platform/net/HttpTransport.h"

#include <filesystem>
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
// out. Each lane has its own connections. Requests still under way when the application ends are
// dropped before its widgets go, without calling `done`.
class QtHttpTransport final : public HttpTransport {
public:
    struct Settings {
        std::optional<std::filesystem::path> caBundle;
    };

    explicit QtHttpTransport(Settings settings = {});
    ~QtHttpTransport() override;
    QtHttpTransport(const QtHttpTransport&) = delete;
    QtHttpTransport& operator=(const QtHttpTransport&) = delete;

    // Runs the exchange on the application's main thread, whatever thread calls.
    void start(HttpRequest request, Done done) override;

private:
    struct Private;
    std::shared_ptr<Private> d;
};

} // namespace tarnwick::platform
