// Many checkouts in one process, offscreen, against the sandbox on loopback: does the host's memory
// settle? Each checkout opens to the chooser and ends with one result: most are cancelled there (with a
// reason and the confirmation), every tenth pays through a bank's page, as customers do. The figures
// are this process's resident memory ("rss_<n>_MiB") and the bytes its heap holds ("heap_<n>_MiB") after
// 100, 500 and 1,000 checkouts, and what each checkout adds between the 500th and the 1,000th
// ("rss_kB_per_checkout", "heap_kB_per_checkout"). The gateway runs in a process of its own, as a real one
// would: the sandbox keeps every request and session it meets, which is not the host's memory. Neither
// are the web engine's own processes counted.
#include "CheckoutBench.h"
#include "checkout/host/Constants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/session/FeedbackViewController.h"
#include "checkout/session/WebPaymentViewController.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/web/WebView.h"

#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

using tarnwick::bench::SandboxCheckout;
using tarnwick::bench::tapTile;
using tarnwick::bench::waitFor;
using tarnwick::platform::IndexPath;
using tarnwick::platform::testing::ControlDriver;
using tarnwick::platform::testing::ScreenDriver;

constexpr int checkouts = 1000;
constexpr int bankPageEvery = 10;
constexpr int measuredAfter[] = { 100, 500, 1000 };

// The sandbox gateway's own program on a free port, with the bench's merchant salt; stopped with it.
class GatewayProcess {
public:
    GatewayProcess()
    {
        process_.start(SANDBOX_GATEWAY_PROGRAM, { "--http", "--port", "0", "--salt", QString::fromStdString(SandboxCheckout::salt) });
        const QByteArray listening = "listening on ";
        while (process_.waitForReadyRead(10000)) {
            const QByteArray line = process_.readLine().trimmed();
            if (const auto at = line.indexOf(listening); at >= 0) {
                baseUrl = line.mid(at + listening.size()).toStdString();
                return;
            }
        }
    }
    ~GatewayProcess()
    {
        process_.kill();
        process_.waitForFinished();
    }
    GatewayProcess(const GatewayProcess&) = delete;
    GatewayProcess& operator=(const GatewayProcess&) = delete;

    // Empty when it did not start.
    std::string baseUrl;

private:
    QProcess process_;
};

// This process's resident set, in MiB.
double residentMiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    }
    return 0;
}

// What the heap holds for the program, in MiB.
double heapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024 * 1024); }


// The chooser's Cancel, a reason when the session asks for one, and the confirmation.
bool cancelOnTheChooser(SandboxCheckout& host, tarnwick::PaymentOptionsView& chooser)
{
    ScreenDriver::layout(chooser);
    bool tapped = false;
    for (const auto& cancel : { chooser.btnTestCancel.lock(), chooser.btnCancel.lock() })
        tapped = tapped || (cancel && ControlDriver::tap(*cancel));
    if (!tapped)
        return false;
    if (const auto reasons = std::dynamic_pointer_cast<tarnwick::FeedbackViewController>(host.checkout->presentedViewController())) {
        ScreenDriver::layout(*reasons);
        if (!ControlDriver::selectRow(*reasons->tblOptions.lock(), IndexPath::forRow(0))
            || !ControlDriver::tap(*reasons->abortButton.lock()))
            return false;
    }
    return ScreenDriver::tapAlertAction("OK");
}

// Net banking, the first bank, and its approval on the bank's page.
bool payOnABankPage(SandboxCheckout& host, tarnwick::PaymentOptionsView& chooser)
{
    if (!tapTile(*chooser.collectionMenu.lock(), tarnwick::Constants::NetBankingOption)
        || !waitFor([&] { return host.top<tarnwick::ListOptionsView>() != nullptr; }, 10))
        return false;
    const auto list = host.top<tarnwick::ListOptionsView>();
    ControlDriver::layout(*list->view());
    if (!tapTile(*list->collectionMenu.lock(), "Harbour Bank"))
        return false;
    auto page = host.bankPageWebView(10);
    if (!page)
        return false;
    bool approved = false;
    bool asking = false;
    waitFor(
        [&] {
            if (!asking && !approved) {
                asking = true;
                page->evaluateJavaScript("(function () { var b = document.getElementById('approve');"
                                         " if (!b) return 'no'; b.click(); return 'yes'; })()",
                    [&](const std::string& answer) {
                        asking = false;
                        approved = answer == "yes";
                    });
            }
            return approved;
        },
        20);
    // An answer still on its way must not land on this frame's variables.
    waitFor([&] { return !asking; }, 5);
    return approved;
}

// One checkout from its opening to the host's result and the checkout off the screen.
bool oneCheckout(SandboxCheckout& host, bool throughABankPage)
{
    const int results = host.host->results;
    host.open(host.makePayment());
    if (!waitFor([&] { return host.top<tarnwick::PaymentOptionsView>() != nullptr; }, 10))
        return false;
    const auto chooser = host.top<tarnwick::PaymentOptionsView>();
    if (!(throughABankPage ? payOnABankPage(host, *chooser) : cancelOnTheChooser(host, *chooser)))
        return false;
    const bool ended = waitFor(
        [&] { return host.host->results > results && !host.hostScreen->presentedViewController(); }, 20);
    host.close();
    return ended && host.host->results == results + 1;
}

void BM_ManyCheckoutsInOneProcess(benchmark::State& state)
{
    SandboxCheckout host;
    GatewayProcess gateway;
    if (!host.started || gateway.baseUrl.empty()) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    // The same merchant profile and salt as the sandbox in this process, which now answers nothing.
    host.gateway->stop();
    tarnwick::CheckoutSettings settings = tarnwick::CheckoutSettings::current();
    settings.testBaseUrl = gateway.baseUrl;
    tarnwick::CheckoutSettings::apply(settings);
    const tarnwick::bench::QuietConsole quiet;
    for (auto _ : state) {
        std::map<int, std::pair<double, double>> memory;
        for (int done = 1; done <= checkouts; ++done) {
            if (!oneCheckout(host, done % bankPageEvery == 0)) {
                state.SkipWithError(("checkout " + std::to_string(done) + " did not end with one result").c_str());
                return;
            }
            if (std::find(std::begin(measuredAfter), std::end(measuredAfter), done) != std::end(measuredAfter)) {
                // What the last checkout left to later turns of the loop ends first.
                tarnwick::bench::idle(0.5);
                memory[done] = { residentMiB(), heapMiB() };
            }
        }
        for (const auto& [done, figures] : memory) {
            state.counters["rss_" + std::to_string(done) + "_MiB"] = figures.first;
            state.counters["heap_" + std::to_string(done) + "_MiB"] = figures.second;
        }
        const double later = measuredAfter[2] - measuredAfter[1];
        state.counters["rss_kB_per_checkout"] = (memory[1000].first - memory[500].first) * 1024 / later;
        state.counters["heap_kB_per_checkout"] = (memory[1000].second - memory[500].second) * 1024 / later;
    }
}
// One run of a thousand checkouts: the figures are the memory, not the time.
BENCHMARK(BM_ManyCheckoutsInOneProcess)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return tarnwick::bench::runScreenBenchmarks(argc, argv); }
