// The process's peak memory while a reply without a length streams in as fast as loopback carries it, with a
// busy loop on every core and the main thread busy for a second as soon as the reply streams in, as a layout
// or a page render holds it: the size cap is judged as the bytes leave the socket, so however fast a server
// sends and however long the main thread is away, the reply cannot pile up past it. Over plain http and
// https, for a gateway post and a download. And how long a transport takes to end (as the application
// quits) while such a stream comes in.
#include "CoreBenchMain.h"
#include "PeakMemory.h"
#include "TlsIdentity.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using tarnwick::bench::peakMemoryMiB;
using tarnwick::bench::residentMemoryMiB;
using tarnwick::bench::resetPeakMemory;
using tarnwick::platform::CurlHttpTransport;
using tarnwick::platform::HttpClient;
using tarnwick::platform::HttpRequest;
using tarnwick::platform::HttpResponse;
using tarnwick::platform::Url;

// A server on loopback, on threads of its own, that answers every request with a body that never ends and
// announces no length: 1 MiB chunks, built once, written as fast as the client takes them, until the client
// closes. Plain or TLS.
class FloodServer {
public:
    explicit FloodServer(bool tls)
    {
        if (tls) {
            context_ = SSL_CTX_new(TLS_server_method());
            SSL_CTX_use_certificate(context_, identity_.serverCertificate());
            SSL_CTX_use_PrivateKey(context_, identity_.serverKey());
        }
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 16);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept(); });
    }

    ~FloodServer()
    {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        for (auto& connection : connections_)
            connection.join();
        ::close(listener_);
        if (context_ != nullptr)
            SSL_CTX_free(context_);
    }

    std::string url(const std::string& path) const
    {
        return std::string(context_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string authorityPem() const { return identity_.caCertificatePem(); }
    // How many replies began to stream.
    int streams() const { return streams_; }

private:
    void accept()
    {
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0 || stopping_) {
                if (connection >= 0)
                    ::close(connection);
                return;
            }
            connections_.emplace_back([this, connection] { serve(connection); });
        }
    }

    void serve(int connection)
    {
        SSL* tls = nullptr;
        if (context_ != nullptr) {
            tls = SSL_new(context_);
            SSL_set_fd(tls, connection);
            if (SSL_accept(tls) != 1) {
                SSL_free(tls);
                ::close(connection);
                return;
            }
        }
        const auto write = [tls, connection](const char* data, std::size_t size) {
            return tls ? SSL_write(tls, data, static_cast<int>(size)) > 0 : ::send(connection, data, size, MSG_NOSIGNAL) > 0;
        };
        const auto read = [tls, connection](char* data, std::size_t size) {
            return tls ? SSL_read(tls, data, static_cast<int>(size)) : static_cast<int>(::recv(connection, data, size, 0));
        };
        // The request's head; its body, a few bytes, is left unread.
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int got = read(buffer, sizeof buffer);
            if (got <= 0)
                break;
            head.append(buffer, static_cast<std::size_t>(got));
        }
        static const std::string start = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        static const std::string chunk(std::size_t(1) << 20, 'x');
        ++streams_;
        for (bool open = write(start.data(), start.size()); open && !stopping_;)
            open = write(chunk.data(), chunk.size());
        if (tls)
            SSL_free(tls);
        ::close(connection);
    }

    tarnwick::sandbox::TlsIdentity identity_;
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> streams_ = 0;
    std::thread acceptor_;
    std::list<std::thread> connections_;
};

// A busy loop on every core while it lives.
class BusyCores {
public:
    BusyCores()
    {
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
            loops_.emplace_back([this] {
                while (!stopping_.load(std::memory_order_relaxed)) { }
            });
        }
    }
    ~BusyCores()
    {
        stopping_ = true;
        for (auto& loop : loops_)
            loop.join();
    }

private:
    std::atomic<bool> stopping_ = false;
    std::vector<std::thread> loops_;
};

// A client of its own that trusts the server's authority.
HttpClient clientOf(const FloodServer& server, const QTemporaryDir& folder)
{
    const std::string bundle = folder.filePath("ca.pem").toStdString();
    FILE* file = std::fopen(bundle.c_str(), "w");
    std::fputs(server.authorityPem().c_str(), file);
    std::fclose(file);
    return HttpClient(std::make_shared<CurlHttpTransport>(CurlHttpTransport::Settings { bundle, {} }));
}

void runEventsUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

// Arguments: https (0 or 1), download (0 or 1).
void BM_EndlessReplyAtFullSpeedWhileEveryCoreIsBusy(benchmark::State& state)
{
    const bool https = state.range(0) != 0;
    const bool download = state.range(1) != 0;
    FloodServer server(https);
    QTemporaryDir folder;
    const HttpClient client = clientOf(server, folder);
    const std::size_t cap = download ? HttpClient::defaultMaxDownloadBytes : HttpRequest::defaultMaxBodyBytes;
    BusyCores busy;
    // The baseline is what the process holds before its first request, the network threads not yet made;
    // the peak is the most it held through all the replies, whatever its allocator kept between them.
    resetPeakMemory();
    const double baseline = residentMemoryMiB();
    for (auto _ : state) {
        std::optional<HttpResponse> reply;
        const auto report = [&reply](const HttpResponse& response) { reply = response; };
        const int before = server.streams();
        if (download)
            client.download(*Url::parse(server.url("/images/banks/harbour.png")), report);
        else
            client.post(*Url::parse(server.url("/webservice/initiateLink")), { { "Content-Type", "application/x-www-form-urlencoded" } }, "a=1", report);
        // Busy from the moment the reply streams in.
        runEventsUntil([&] { return server.streams() > before || reply; });
        std::this_thread::sleep_for(std::chrono::seconds(1));
        runEventsUntil([&] { return reply.has_value(); });
        if (reply->error != HttpResponse::tooLarge(cap).error) {
            state.SkipWithError(("the reply did not end as too large: " + reply->error.value_or("an answer")).c_str());
            break;
        }
    }
    state.counters["peak_over_baseline_MiB"] = peakMemoryMiB() - baseline;
}
BENCHMARK(BM_EndlessReplyAtFullSpeedWhileEveryCoreIsBusy)
    ->ArgNames({ "https", "download" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// How long a transport takes to end while a reply streams in at full speed, with every core busy.
void BM_TransportEndsDuringAnEndlessReply(benchmark::State& state)
{
    const bool https = state.range(0) != 0;
    FloodServer server(https);
    QTemporaryDir folder;
    const std::string bundle = folder.filePath("ca.pem").toStdString();
    clientOf(server, folder);
    double slowest = 0;
    for (auto _ : state) {
        BusyCores busy;
        std::atomic<bool> streaming = false;
        auto transport = std::make_shared<CurlHttpTransport>(
            CurlHttpTransport::Settings { bundle, [&streaming](std::size_t) { streaming = true; } });
        HttpRequest request(*Url::parse(server.url("/webservice/initiateLink")), "POST");
        request.maxBodyBytes = std::size_t(1) << 40; // never reached: the stream is still coming as the transport ends
        transport->start(request, [](HttpResponse) { });
        runEventsUntil([&] { return streaming.load(); });
        const auto start = std::chrono::steady_clock::now();
        transport.reset();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest_end_ms"] = slowest;
}
BENCHMARK(BM_TransportEndsDuringAnEndlessReply)->ArgNames({ "https" })->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) { return tarnwick::bench::runCoreBenchmarks(argc, argv); }
