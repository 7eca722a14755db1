#pragma once

#include <QTcpServer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::e2e {

// A plain HTTP server on loopback, on the thread's event loop, that answers each request by the rule
// its path begins with: at once with a small JSON object, never (the connection stays open while the
// server lives), a byte at a time, with a body cut short by a close, with a gigabyte of body, with a
// redirect, or with a reply that breaks HTTP. It counts the requests it read and the bytes the system
// took from it and its open connections, and keeps the last request as it came.
class MisbehavingServer {
public:
    enum class Reply {
        atOnce, // 200 with {"status":true}
        held, // nothing
        trickled, // 200 announcing 1,000 bytes of body, then one byte every 100 ms
        cutShort, // 200 announcing 1,000 bytes of body, then 10 bytes and a close
        chunkedCutShort, // 200 with a chunked body whose first chunk of 10 bytes is followed by a close
        flood, // 200 with 1 GiB of body, its length not announced (the body ends with the connection)
        announcedFlood, // the same with its length announced
        headerFlood, // 200 followed by a megabyte of header lines, the header never ended, then a close
        interimFlood, // a megabyte of interim replies (102), each with its header ended, then a close
        hugeHeaderLine, // 200 with a header line of 120 KiB and a small body
        headerAtCap, // 200 with a small body, its header (status line to blank line) 64 KiB
        headerPastCap, // the same with a header one byte longer
        badChunkSize, // 200 with a chunked body whose first chunk size is no hexadecimal number
        seeOther, // 303 to /redirected
    };

    MisbehavingServer();

    // Requests whose path begins with `prefix` get `reply`; the first rule that fits holds, and a
    // request that fits none is answered at once.
    void answer(std::string prefix, Reply reply);

    bool listening() const { return server_->isListening(); }
    std::string url(const std::string& path) const;
    int requests() const { return requests_; }
    // The last request read, its head and body as they came.
    const QByteArray& lastRequest() const { return lastRequest_; }
    // Bytes, heads included, that the system took from the server's connections.
    qint64 bytesSent() const { return bytesSent_; }
    // Connections that neither side has closed yet.
    int openConnections() const { return openConnections_; }

private:
    void read(QTcpSocket* socket);
    void reply(QTcpSocket* socket, const QByteArray& path);
    void trickle(QTcpSocket* socket);
    void flood(QTcpSocket* socket, bool announced);

    std::unique_ptr<QTcpServer> server_;
    std::vector<std::pair<std::string, Reply>> rules_;
    int requests_ = 0;
    QByteArray lastRequest_;
    qint64 bytesSent_ = 0;
    int openConnections_ = 0;
};

} // namespace tarnwick::e2e
