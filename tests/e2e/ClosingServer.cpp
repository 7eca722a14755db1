/*
 * Accepts loopback connections over plain TCP or TLS, gathers the bytes of each until a whole
 * request is there, counts it, then closes the connection or answers once first. Whether the next
 * request meets the close is kept per connection, while the request count is shared by all of
 * them. Everything runs in Qt signal handlers, so nothing happens unless the thread's event loop
 * turns.
 */
#include "ClosingServer.h"

#include "WholeRequest.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <openssl/pem.h>

#include <functional>

namespace tarnwick::e2e {

namespace {

QByteArray pem(const std::function<int(BIO*)>& write)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    write(bio.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // Copies the bytes, since the memory belongs to the BIO, which is freed on return.
    return QByteArray(data, static_cast<qsizetype>(size));
}

} // namespace

ClosingServer::ClosingServer(std::optional<platform::testing::TestCertificates::Identity> identity, Closing closing)
    : tls_(identity.has_value())
    , closing_(closing)
{
    if (identity) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(
            QSslCertificate(pem([&](BIO* bio) { return PEM_write_bio_X509(bio, identity->certificate); })));
        // The key is read as an EC key, so the identity must hold one.
        configuration.setPrivateKey(QSslKey(pem([&](BIO* bio) {
            return PEM_write_bio_PrivateKey(bio, identity->key, nullptr, nullptr, 0, nullptr, nullptr);
        }),
            QSsl::Ec));
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(configuration);
        server_ = std::move(server);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
        // Loops until no connection is pending, as several may be waiting when the signal is
        // handled.
        while (auto* socket = server_->nextPendingConnection())
            read(socket);
    });
    // Port 0 lets the system pick a free one; url() reads it back from the server.
    server_->listen(QHostAddress::LocalHost, 0);
}

std::string ClosingServer::url(const std::string& path) const
{
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(server_->serverPort()) + path;
}

void ClosingServer::read(QTcpSocket* socket)
{
    auto received = std::make_shared<QByteArray>();
    // Shared pointers, because the handler below outlives this call and keeps its state between
    // reads.
    auto closesNext = std::make_shared<bool>(closing_ == Closing::atFirstRequest);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received, closesNext] {
        *received += socket->readAll();
        if (!holdsWholeRequest(*received))
            return;
        received->clear();
        ++requests_;
        if (*closesNext) {
            socket->disconnectFromHost();
            return;
        }
        *closesNext = true;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    });
}

} // namespace tarnwick::e2e
