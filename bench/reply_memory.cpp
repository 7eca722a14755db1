// The process's peak memory while a gateway post's reply never ends and the main thread is busy for a
// second as soon as the reply streams in, as a layout or a page render holds it: the size cap is judged where the
// bytes arrive, so however long the main thread is away the reply cannot pile up past it.
#include "CoreBenchMain.h"
#include "PeakMemory.h"
#include "platform/net/HttpClient.h"
#include "platform/net/QtHttpTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using tarnwick::platform::HttpClient;
using tarnwick::platform::HttpResponse;
using tarnwick::platform::QtHttpTransport;
using tarnwick::platform::Url;
using tarnwick::bench::peakMemoryMiB;
using tarnwick::bench::resetPeakMemory;

// A plain HTTP server on loopback, on a thread of its own so that it keeps sending while the main thread
// is busy, whose every reply is a chunked body of 4 GiB (not compressible, so that no one inflates it).
class EndlessServer {
public:
    EndlessServer()
    {
        server_.Post("/webservice/initiateLink", [this](const httplib::Request&, httplib::Response& response) {
            streaming_ = true;
            response.set_chunked_content_provider("application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                if (offset >= (std::size_t(4) << 30)) {
                    sink.done();
                    return true;
                }
                return sink.write(chunk.data(), chunk.size());
            });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ~EndlessServer()
    {
        server_.stop();
        thread_.join();
    }

    // Whether a reply has started to stream; clears the mark.
    bool streamed() { return streaming_.exchange(false); }

    Url url() const { return *Url::parse("http://127.0.0.1:" + std::to_string(port_) + "/webservice/initiateLink"); }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::atomic<bool> streaming_ = false;
};

void BM_EndlessReplyWhileTheMainThreadIsBusy(benchmark::State& state)
{
    EndlessServer server;
    const HttpClient client(std::make_shared<QtHttpTransport>());
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        std::optional<HttpResponse> reply;
        client.post(server.url(), { { "Content-Type", "application/x-www-form-urlencoded; charset=utf-8" } }, "a=1",
            [&reply](const HttpResponse& response) { reply = response; });
        // Busy from the moment the reply streams in.
        while (!server.streamed() && !reply)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        while (!reply)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        peak = std::max(peak, peakMemoryMiB());
        if (reply->error != HttpResponse::tooLarge(tarnwick::platform::HttpRequest::defaultMaxBodyBytes).error) {
            state.SkipWithError(("the reply did not end as too large: " + reply->error.value_or("an answer")).c_str());
            break;
        }
    }
    state.counters["peak_memory_MiB"] = peak;
}
BENCHMARK(BM_EndlessReplyWhileTheMainThreadIsBusy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) { return tarnwick::bench::runCoreBenchmarks(argc, argv); }
