// Session start against the sandbox gateway on loopback: the whole round trip over HTTP and over
// HTTPS (each on a new connection; a transport's first, which also loads what it trusts, is reported
// apart as first_start_us), and the library's own share of it (form, request, reply handling) with the network taken
// out by a transport that answers at once with a reply the sandbox gave; and a session reply of a
// gigabyte, refused while it streams, with how far it raised the process's peak memory.
#include "CoreBenchMain.h"
#include "MerchantHash.h"
#include "PeakMemory.h"
#include "QuietConsole.h"
#include "SandboxGateway.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/Request.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/Payment.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include <unistd.h>

namespace {

using tarnwick::CheckoutSettings;
using tarnwick::Payment;
using tarnwick::Request;
using tarnwick::sandbox::SandboxGateway;
using tarnwick::bench::peakMemoryMiB;

// Given both to the sandbox and to the merchant's hash in makePayment; the two must agree, or the
// gateway refuses the session.
const std::string salt = "bench-salt";

// Counts outcomes instead of acting on them. startOnce watches the sum of the two counts to learn
// that a start has ended, and reads them apart to learn how.
class CountingCallBack : public tarnwick::PaymentCallBack {
public:
    void initPaymentCallback(const std::shared_ptr<Payment>&, const std::string&) override { ++started; }
    void internalError(const std::string&, const std::string&) override { ++failed; }
    int started = 0;
    int failed = 0;
};

// Answers every request at once with the same reply.
class ReplayTransport final : public tarnwick::platform::HttpTransport {
public:
    explicit ReplayTransport(tarnwick::platform::HttpResponse reply)
        : reply_(std::move(reply))
    {
    }
    // Calls `done` before returning, so the measured time holds no connection and no wait for a
    // reply.
    void start(tarnwick::platform::HttpRequest, Done done) override { done(reply_); }

private:
    tarnwick::platform::HttpResponse reply_;
};

// The form for one checkout, addressed to this gateway by its merchant key. The hash is computed
// from the fields already in the map, so a field that belongs in the hash must be added above that
// step.
std::shared_ptr<Payment> makePayment(const SandboxGateway& gateway)
{
    std::map<std::string, std::string> data { { "txnid", "BENCH-1" }, { "amount", "1250.50" },
        { "productinfo", "Books" }, { "firstname", "Asha Rao" }, { "email", "asha@example.com" },
        { "phone", "9876543210" }, { "key", gateway.profile().merchantKey() }, { "pay_mode", "test" } };
    data["hash"] = tarnwick::sandbox::MerchantHash::compute(data, salt);
    return std::make_shared<Payment>(data);
}

// One session start, waited for on the Qt event loop; false when none was reported.
bool startOnce(const std::shared_ptr<Payment>& payment, const std::shared_ptr<CountingCallBack>& callBack)
{
    // Either kind of report moves this sum by one, so the wait below ends on a failure as well as
    // on a success.
    const int before = callBack->started + callBack->failed;
    std::make_shared<Request>(payment, callBack)->initPayment();
    // The callback may be reported through the event loop, so events have to be processed here;
    // sleeping instead would hold the report back. If it came during initPayment(), the condition
    // is already false and the loop is skipped.
    while (callBack->started + callBack->failed == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // The counts run on over the life of `callBack` and are not reset between calls. After a first
    // success `started` stays above zero, and `failed` alone decides the result.
    return callBack->started > 0 && callBack->failed == 0;
}

// Starts a sandbox, points the process-wide checkout settings at it, times one start apart and
// then the loop, and puts everything back. A failed start leaves the loop rather than the
// function, so that the restoring steps at the end still run.
void runAgainstSandbox(benchmark::State& state, bool https)
{
    // The process id keeps two benchmark runs on one machine from sharing the file.
    const auto caFile = std::filesystem::temp_directory_path() / ("bench-ca-" + std::to_string(::getpid()) + ".pem");
    tarnwick::sandbox::SandboxSettings settings;
    settings.https = https;
    settings.salt = salt;
    settings.caOutPath = caFile.string();
    SandboxGateway gateway(settings);
    if (!gateway.start()) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    // A copy, taken before anything is changed: the settings are global, and the benchmarks that
    // run later in this process would otherwise be sent to a gateway that has stopped.
    const CheckoutSettings saved = CheckoutSettings::current();
    CheckoutSettings checkout = saved;
    checkout.testBaseUrl = gateway.baseUrl();
    // The same file the sandbox was given as `caOutPath`, so that the client trusts the authority
    // behind the sandbox's certificate. Plain HTTP needs none and leaves the path empty.
    checkout.caBundlePath = https ? caFile.string() : std::string();
    CheckoutSettings::apply(checkout);
    const auto payment = makePayment(gateway);
    const auto callBack = std::make_shared<CountingCallBack>();
    const tarnwick::bench::QuietConsole quiet;
    const auto first = std::chrono::steady_clock::now();
    // An error reported before the loop makes the library skip the loop's body, and control goes
    // straight on to the clean-up.
    if (!startOnce(payment, callBack))
        state.SkipWithError("the session did not start");
    state.counters["first_start_us"] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - first).count();
    for (auto _ : state) {
        if (!startOnce(payment, callBack)) {
            state.SkipWithError("the session did not start");
            // SkipWithError only marks the run as failed; leaving the loop is up to the code.
            break;
        }
    }
    CheckoutSettings::apply(saved);
    gateway.stop();
    std::filesystem::remove(caFile);
}

void BM_SessionStartRoundTripHttp(benchmark::State& state) { runAgainstSandbox(state, false); }
// Wall-clock time is what counts here: much of a round trip is spent waiting, which CPU time would
// leave out.
BENCHMARK(BM_SessionStartRoundTripHttp)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SessionStartRoundTripHttps(benchmark::State& state) { runAgainstSandbox(state, true); }
BENCHMARK(BM_SessionStartRoundTripHttps)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The library's share: building and encoding the form, the request, reading and storing the reply.
void BM_SessionStartLibraryTime(benchmark::State& state)
{
    tarnwick::sandbox::SandboxSettings settings;
    settings.https = false;
    settings.salt = salt;
    // This gateway is never started. It only lends its profile and key pair, from which the canned
    // reply and the merchant key of the form are taken.
    SandboxGateway gateway(settings);
    const std::string reply
        = gateway.profile().sessionReply(1250.5, "0123456789abcdef", gateway.keyPair().publicKeyBase64()).dump();
    auto& client = tarnwick::platform::HttpClient::shared();
    // The client is shared by the whole process, so the transport it had is kept and put back
    // after the loop; otherwise later benchmarks would get the canned reply instead of a network.
    const auto previous = client.setTransport(
        std::make_shared<ReplayTransport>(tarnwick::platform::HttpResponse::answer(200, reply)));
    const auto payment = makePayment(gateway);
    const auto callBack = std::make_shared<CountingCallBack>();
    const tarnwick::bench::QuietConsole quiet;
    for (auto _ : state) {
        if (!startOnce(payment, callBack)) {
            state.SkipWithError("the session did not start");
            break;
        }
    }
    client.setTransport(previous);
}
BENCHMARK(BM_SessionStartLibraryTime)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Success and failure are reversed here: each measured start is meant to be refused, and one that
// succeeds fails the benchmark.
void BM_SessionStartOversizedReply(benchmark::State& state)
{
    tarnwick::sandbox::SandboxSettings settings;
    settings.https = false;
    settings.salt = salt;
    SandboxGateway gateway(settings);
    if (!gateway.start()) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    const CheckoutSettings saved = CheckoutSettings::current();
    CheckoutSettings checkout = saved;
    checkout.testBaseUrl = gateway.baseUrl();
    CheckoutSettings::apply(checkout);
    const auto payment = makePayment(gateway);
    const auto callBack = std::make_shared<CountingCallBack>();
    const tarnwick::bench::QuietConsole quiet;
    // An ordinary start before the first reading, so that memory any session needs is already part
    // of the peak and is not counted as a rise.
    startOnce(payment, callBack);
    const double before = peakMemoryMiB();
    for (auto _ : state) {
        // Scripted anew before each start, as the fault has to be in place when the request
        // arrives.
        gateway.scriptFault(SandboxGateway::sessionStartPath,
            tarnwick::sandbox::Fault { tarnwick::sandbox::Fault::Kind::Oversized });
        if (startOnce(payment, callBack)) {
            state.SkipWithError("a gigabyte of session reply was taken");
            break;
        }
    }
    // A peak does not fall again, so this is the highest rise over all iterations together and not
    // a sum: three iterations that each reach 5 MiB above `before` give 5, not 15.
    state.counters["peak_memory_rise_MiB"] = peakMemoryMiB() - before;
    CheckoutSettings::apply(saved);
    gateway.stop();
}
// A fixed count, as the library would otherwise repeat this slow case until it had gathered its
// minimum time.
BENCHMARK(BM_SessionStartOversizedReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) { return tarnwick::bench::runCoreBenchmarks(argc, argv); }
