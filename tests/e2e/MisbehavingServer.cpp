/*
 * Serves one reply, well formed or deliberately broken, to a request on loopback. The constructor
 * hands new sockets to `read`, which gathers bytes until they hold a whole request and passes its
 * path to `reply`; that picks a rule and writes the answer itself or leaves it to `trickle` or
 * `flood`. The work is done in socket and timer signals, so nothing moves unless the thread's
 * event loop runs. The handlers share the rules and counters without locks, on that one thread.
 */
#include "MisbehavingServer.h"

#include "WholeRequest.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace tarnwick::e2e {

namespace {

constexpr qint64 trickledBytes = 1000;
constexpr int trickleIntervalMs = 100;
constexpr qint64 floodBytes = qint64(1) << 30;
constexpr qint64 floodChunk = 64 * 1024;
constexpr qsizetype megabyte = 1024 * 1024;
// The most of a reply's header a client takes.
constexpr qsizetype headerCap = 64 * 1024;

// A negative `length` leaves out Content-Length: the body is then chunked, as `more` says, or ends
// with the connection. Lines in `more` bring their own line ends.
QByteArray head(qint64 length, const QByteArray& more = {})
{
    QByteArray text = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n" + more;
    if (length >= 0)
        text += "Content-Length: " + QByteArray::number(length) + "\r\n";
    return text + "\r\n";
}

// `piece` repeated to make up a megabyte, far past what any client should take of a reply's header.
QByteArray megabyteOf(const QByteArray& piece) { return piece.repeated(megabyte / piece.size()); }

// A 200 with a small body whose header, from its status line to the blank line that ends it, is `bytes` long.
QByteArray withHeaderOf(qsizetype bytes)
{
    const QByteArray body = "{}";
    // With an empty filler the header takes 101 bytes, so 65,536 asked for leaves 65,435 of
    // filler. `bytes` must not be less than that 101.
    const qsizetype filler = bytes - head(body.size(), "X-Filler: \r\n").size();
    return head(body.size(), "X-Filler: " + QByteArray(filler, 'a') + "\r\n") + body;
}

} // namespace

MisbehavingServer::MisbehavingServer()
    : server_(std::make_unique<QTcpServer>())
{
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
        while (auto* socket = server_->nextPendingConnection())
            read(socket);
    });
    // Port 0 lets the system choose a free port, which `url` reads back. A failed listen shows
    // only in `listening()`.
    server_->listen(QHostAddress::LocalHost, 0);
}

void MisbehavingServer::answer(std::string prefix, Reply reply) { rules_.emplace_back(std::move(prefix), reply); }

std::string MisbehavingServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(server_->serverPort()) + path;
}

void MisbehavingServer::read(QTcpSocket* socket)
{
    auto received = std::make_shared<QByteArray>();
    ++openConnections_;
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
        --openConnections_;
        socket->deleteLater();
    });
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this](qint64 count) { bytesSent_ += count; });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
        *received += socket->readAll();
        if (received->isEmpty() || !holdsWholeRequest(*received))
            return;
        ++requests_;
        lastRequest_ = *received;
        // The second word of the request line: "GET /a HTTP/1.1" gives "/a", and a request without
        // a space gives an empty path.
        const QByteArray path = received->split(' ').value(1);
        received->clear();
        reply(socket, path);
    });
}

void MisbehavingServer::reply(QTcpSocket* socket, const QByteArray& path)
{
    Reply chosen = Reply::atOnce;
    // With "/a" added before "/ab", a request for "/abc" gets the rule of "/a", so the narrower
    // prefix has to be added first.
    for (const auto& [prefix, rule] : rules_) {
        if (path.startsWith(QByteArray::fromStdString(prefix))) {
            chosen = rule;
            break;
        }
    }
    switch (chosen) {
    case Reply::atOnce: {
        const QByteArray body = R"({"status":true})";
        socket->write(head(body.size()) + body);
        // Closes only after the queued bytes have gone out, so the client gets all that was
        // written. The other cases that write and then disconnect rely on this too.
        socket->disconnectFromHost();
        return;
    }
    case Reply::held:
        return;
    case Reply::trickled:
        trickle(socket);
        return;
    case Reply::cutShort:
        socket->write(head(trickledBytes) + QByteArray(10, ' '));
        socket->disconnectFromHost();
        return;
    case Reply::chunkedCutShort:
        // The chunk size "a" is 10 in hexadecimal. The chunk itself is complete; what the client
        // misses is the closing chunk of size 0.
        socket->write(head(-1, "Transfer-Encoding: chunked\r\n") + "a\r\n" + QByteArray(10, ' ') + "\r\n");
        socket->disconnectFromHost();
        return;
    case Reply::flood:
    case Reply::announcedFlood:
        flood(socket, chosen == Reply::announcedFlood);
        return;
    case Reply::headerFlood:
        socket->write("HTTP/1.1 200 OK\r\n" + megabyteOf("X-Filler: " + QByteArray(100, 'a') + "\r\n"));
        socket->disconnectFromHost();
        return;
    case Reply::interimFlood:
        socket->write(megabyteOf("HTTP/1.1 102 Processing\r\n\r\n"));
        socket->disconnectFromHost();
        return;
    case Reply::hugeHeaderLine:
        socket->write(head(2, "X-Filler: " + QByteArray(120 * 1024, 'a') + "\r\n") + "{}");
        socket->disconnectFromHost();
        return;
    case Reply::headerAtCap:
    case Reply::headerPastCap:
        socket->write(withHeaderOf(headerCap + (chosen == Reply::headerPastCap ? 1 : 0)));
        socket->disconnectFromHost();
        return;
    case Reply::badChunkSize:
        socket->write(head(-1, "Transfer-Encoding: chunked\r\n") + "zz\r\n" + QByteArray(10, ' ') + "\r\n0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    case Reply::seeOther:
        // A client that follows this comes back to this server, where /redirected goes through the
        // rules as well: a rule for "/" would redirect it again.
        socket->write("HTTP/1.1 303 See Other\r\nLocation: /redirected\r\nContent-Length: 0\r\n"
                      "Connection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
}

void MisbehavingServer::trickle(QTcpSocket* socket)
{
    socket->write(head(trickledBytes));
    // Owned by the socket, so that a client leaving early ends the ticking too. A full reply takes
    // 1,000 ticks of 100 ms, or 100 seconds.
    auto* clock = new QTimer(socket);
    auto left = std::make_shared<qint64>(trickledBytes);
    QObject::connect(clock, &QTimer::timeout, socket, [socket, clock, left] {
        socket->write(" ");
        if (--*left > 0)
            return;
        clock->stop();
        socket->disconnectFromHost();
    });
    clock->start(trickleIntervalMs);
}

// Keeps a little queued ahead of what the system takes, so that the server holds no more than that.
void MisbehavingServer::flood(QTcpSocket* socket, bool announced)
{
    socket->write(head(announced ? floodBytes : -1));
    // `feed` is copied into the connection below, and both copies must count down the same
    // gigabyte.
    auto left = std::make_shared<qint64>(floodBytes);
    const auto feed = [socket, left] {
        static const QByteArray chunk(floodChunk, ' ');
        // Fills the queue up to 256 KiB, four chunks, then leaves the rest to the next
        // bytesWritten. Queued in one go, the whole gigabyte would sit in memory.
        while (*left > 0 && socket->bytesToWrite() < 4 * floodChunk) {
            socket->write(chunk.left(static_cast<qsizetype>(std::min(*left, floodChunk))));
            *left -= std::min(*left, floodChunk);
        }
        if (*left == 0)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
    feed();
}

} // namespace tarnwick::e2e
