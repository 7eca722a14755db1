#pragma once

#include "platform/testing/TestCertificates.h"

#include <QTcpServer>

#include <memory>

#include <optional>
#include <string>

namespace tarnwick::e2e {

// A loopback server that reads each request in full and closes the connection without a byte of
// reply, counting the requests it read. Runs on the thread's event loop; plain HTTP, or TLS with
// the given identity.
class ClosingServer {
public:
    // Which request of a connection meets the close: its first, or its second, the first being answered
    // with a small JSON object on a connection kept open (as a server whose idle connections time out).
    enum class Closing { atFirstRequest, atSecondRequest };

    explicit ClosingServer(
        std::optional<platform::testing::TestCertificates::Identity> identity = std::nullopt, Closing closing = Closing::atFirstRequest);

    bool listening() const { return server_->isListening(); }
    std::string url(const std::string& path) const;
    int requests() const { return requests_; }

private:
    void read(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> server_;
    bool tls_;
    Closing closing_;
    int requests_ = 0;
};

} // namespace tarnwick::e2e
