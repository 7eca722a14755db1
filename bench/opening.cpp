// Opening a checkout through the real screens, offscreen: from invokePaymentOptionsView to the mode
// chooser shown (its first paint included) against the sandbox on loopback, on the first open in the
// process and on later ones. The library's own time ("library_ms") is that less the time the session
// request spent on the wire, from the transport's start to its answer ("network_ms"); the process's HTTP
// session, made on its first use, is timed apart ("session_made_ms", the first open's share). Work the
// main thread does while the request is on the wire counts there, not in library_ms; "main_cpu_ms" is
// the processor time the main thread spent from start to finish, overlap included. The anchor,
// measured in the same run: a bare POST of the same session form through Qt's network stack.
#include "CheckoutBench.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

using tarnwick::PaymentOptionsView;
using tarnwick::bench::nowMs;
using tarnwick::bench::SandboxCheckout;
using tarnwick::platform::HttpTransport;

// Passes every request on to the real transport and adds up the time each spends on the wire.
class TimedTransport final : public HttpTransport {
public:
    // Passes requests on to `real` from now on.
    void setReal(std::shared_ptr<HttpTransport> real) { real_ = std::move(real); }
    void start(tarnwick::platform::HttpRequest request, Done done) override
    {
        const double started = nowMs();
        real_->start(std::move(request), [this, started, done = std::move(done)](tarnwick::platform::HttpResponse response) {
            wireMs += nowMs() - started;
            done(std::move(response));
        });
    }
    std::shared_ptr<HttpTransport> real() const { return real_; }

    double wireMs = 0;

private:
    std::shared_ptr<HttpTransport> real_;
};

struct Opening {
    double totalMs = 0;
    double wireMs = 0;
    double mainCpuMs = 0;
};

// Processor time of the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// One checkout opened to the chooser and closed again; nothing when the chooser never showed.
std::optional<Opening> openOnce(SandboxCheckout& host, TimedTransport& transport)
{
    const auto payment = host.makePayment();
    transport.wireMs = 0;
    const double started = nowMs();
    const double cpuStarted = threadCpuMs();
    host.open(payment);
    if (!tarnwick::bench::waitFor([&] { return host.top<PaymentOptionsView>() != nullptr; }, 10))
        return std::nullopt;
    // The paint the chooser asked for.
    QCoreApplication::processEvents();
    const Opening opening { nowMs() - started, transport.wireMs, threadCpuMs() - cpuStarted };
    host.close();
    // A customer does not open the next checkout at once: what the chooser started meanwhile ends here.
    tarnwick::bench::idle(0.5);
    return opening;
}

void runOpenings(benchmark::State& state)
{
    SandboxCheckout host;
    if (!host.started) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    state.counters["setup_ms"] = host.setUpMs;
    // A host's own screen is up, painted, before a customer can ask it to pay: its window's first paint
    // is not the checkout's.
    tarnwick::bench::idle(0.5);
    // The process's HTTP session is made on its first use: in an application, during the first open.
    const double beforeSession = nowMs();
    auto& client = tarnwick::platform::HttpClient::shared();
    state.counters["session_made_ms"] = nowMs() - beforeSession;
    const auto transport = std::make_shared<TimedTransport>();
    transport->setReal(client.setTransport(transport));
    const tarnwick::bench::QuietConsole quiet;
    double library = 0;
    double wire = 0;
    double mainCpu = 0;
    for (auto _ : state) {
        const auto opening = openOnce(host, *transport);
        if (!opening) {
            state.SkipWithError("the chooser did not show");
            break;
        }
        state.SetIterationTime(opening->totalMs / 1000);
        library += opening->totalMs - opening->wireMs;
        wire += opening->wireMs;
        mainCpu += opening->mainCpuMs;
    }
    client.setTransport(transport->real());
    const auto runs = static_cast<double>(state.iterations());
    state.counters["library_ms"] = library / runs;
    state.counters["network_ms"] = wire / runs;
    state.counters["main_cpu_ms"] = mainCpu / runs;
}

// Registered first, so that it runs before anything else has used the screens or the network.
void BM_OpenToChooserFirstInProcess(benchmark::State& state) { runOpenings(state); }
BENCHMARK(BM_OpenToChooserFirstInProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenToChooser(benchmark::State& state) { runOpenings(state); }
// A fixed number of checkouts: each is followed by a pause, so a run measured by time would last minutes.
BENCHMARK(BM_OpenToChooser)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

// The anchor: the session form the checkout posted, posted again with nothing else around it.
void BM_BareSessionPost(benchmark::State& state)
{
    SandboxCheckout host;
    const tarnwick::bench::QuietConsole quiet;
    host.open(host.makePayment());
    tarnwick::bench::waitFor([&] { return host.top<PaymentOptionsView>() != nullptr; }, 10);
    host.close();
    std::string body;
    for (const auto& request : host.gateway->receivedRequests()) {
        if (request.path != tarnwick::sandbox::SandboxGateway::sessionStartPath)
            continue;
        for (const auto& [name, value] : request.form)
            body += (body.empty() ? "" : "&") + tarnwick::platform::PercentEncoding::formUrlEncoded(name) + "="
                + tarnwick::platform::PercentEncoding::formUrlEncoded(value);
    }
    if (body.empty()) {
        state.SkipWithError("the checkout posted no session form");
        return;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromStdString(host.gateway->baseUrl())
        + tarnwick::sandbox::SandboxGateway::sessionStartPath));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    for (auto _ : state) {
        const double started = nowMs();
        QNetworkReply* reply = manager.post(request, QByteArray::fromStdString(body));
        tarnwick::bench::waitFor([reply] { return reply->isFinished(); }, 10);
        state.SetIterationTime((nowMs() - started) / 1000);
        reply->deleteLater();
    }
}
BENCHMARK(BM_BareSessionPost)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv) { return tarnwick::bench::runScreenBenchmarks(argc, argv); }
