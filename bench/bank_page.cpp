// The bank page through the real screens, offscreen, against the sandbox on loopback: from the tap on a
// bank in the net banking list, through the form posted to the sandbox, to the first contentful paint
// of the bank's page, as the page's own performance timeline records it. The customer looks at the
// chooser for a while before choosing, as a person does (the benchmark's argument, in milliseconds). Each figure comes with the longest time the
// main thread was held from the tap to that paint ("main_thread_block_ms"), and the memory of the
// process and its web engine processes while the customer is on the chooser ("chooser_MiB").
//
// The first page in a process runs in a fresh process of this program, five times; later pages run
// here. The anchor, measured in the same run and the same way: a bare web engine page, shown and idle
// beforehand, loading the same self-submitting form. The memory the engine made ready costs on the
// native screens is chooser_MiB beside that of a first chooser with nothing made ready.
#include "BankRoad.h"
#include "CheckoutBench.h"
#include "checkout/host/Constants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/modes/BankPageHandOff.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/session/BankPage.h"
#include "checkout/session/WebPaymentViewController.h"
#include "platform/foundation/AmountText.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ScriptedWebEngine.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/web/WebView.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <optional>

namespace {

using tarnwick::bench::epochMs;
using tarnwick::bench::nowMs;
using tarnwick::bench::SandboxCheckout;
using tarnwick::bench::tapTile;
using tarnwick::bench::waitFor;
using tarnwick::platform::AmountText;
using tarnwick::platform::IndexPath;
using tarnwick::platform::testing::ControlDriver;

// How long the customer looks at the chooser, in milliseconds: each benchmark runs with a second, and
// with four for a machine so loaded that making the engine ready takes longer than a second.
double thinkSeconds = 1.0;
// How long the customer looks for the bank in the list; the list's logos arrive meanwhile.
constexpr double findBankSeconds = 0.5;
constexpr const char* bankName = "Harbour Bank";
constexpr const char* bankId = "HDFB";
constexpr int firstPageRuns = 5;

// The first contentful paint of the bank's page (the one with the approve button), in milliseconds
// since the epoch; 0 while there is none.
constexpr const char* paintScript = "(function () {"
                                    "  if (!document.getElementById('approve')) return 0;"
                                    "  var paint = performance.getEntriesByName('first-contentful-paint')[0];"
                                    "  return paint ? performance.timeOrigin + paint.startTime : 0;"
                                    "})()";
constexpr const char* approveScript = "document.getElementById('approve').click()";

struct PageFigures {
    double tapToPaintMs = 0;
    double blockMs = 0;
    double chooserMiB = 0;
};

// The longest gap between two turns of the main thread's event loop while it runs.
class BlockWatch {
public:
    BlockWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
        last_ = nowMs();
    }
    double longestMs()
    {
        tick();
        return longest_;
    }

private:
    void tick()
    {
        const double now = nowMs();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    double last_ = 0;
    double longest_ = 0;
};

// Asks `evaluate` for the paint time until the page has one; 0 when none came in time.
double waitForPaint(const std::function<void(std::function<void(std::string)>)>& evaluate)
{
    double painted = 0;
    bool asking = false;
    waitFor(
        [&] {
            if (!asking && painted == 0) {
                asking = true;
                evaluate([&](const std::string& result) {
                    asking = false;
                    painted = AmountText::parse(result).value_or(0);
                });
            }
            return painted > 0;
        },
        20);
    // An answer still on its way must not land on this frame's variables.
    waitFor([&] { return !asking; }, 5);
    return painted;
}


// Opens a checkout and waits on the chooser as a customer would; false when it did not show.
bool openAndLook(SandboxCheckout& host, const std::shared_ptr<tarnwick::Payment>& payment, PageFigures& figures)
{
    host.open(payment);
    if (!waitFor([&] { return host.top<tarnwick::PaymentOptionsView>() != nullptr; }, 10))
        return false;
    tarnwick::bench::idle(thinkSeconds);
    figures.chooserMiB = tarnwick::bench::processTreeMiB();
    return true;
}

// One payment through the checkout's bank page; the checkout ends with the bank's approval.
std::optional<PageFigures> checkoutPage(SandboxCheckout& host)
{
    PageFigures figures;
    if (!openAndLook(host, host.makePayment(), figures))
        return std::nullopt;
    const auto chooser = host.top<tarnwick::PaymentOptionsView>();
    if (!tapTile(*chooser->collectionMenu.lock(), tarnwick::Constants::NetBankingOption)
        || !waitFor([&] { return host.top<tarnwick::ListOptionsView>() != nullptr; }, 10))
        return std::nullopt;
    const auto list = host.top<tarnwick::ListOptionsView>();
    ControlDriver::layout(*list->view());
    tarnwick::bench::idle(findBankSeconds);

    BlockWatch watch;
    const double tapped = epochMs();
    if (!tapTile(*list->collectionMenu.lock(), bankName))
        return std::nullopt;
    auto page = host.bankPageWebView(10);
    if (!page)
        return std::nullopt;
    const double painted = waitForPaint([&](std::function<void(std::string)> answer) {
        page->evaluateJavaScript(paintScript, [answer](const std::string& result) { answer(result); });
    });
    figures.blockMs = watch.longestMs();
    if (painted == 0)
        return std::nullopt;
    figures.tapToPaintMs = painted - tapped;

    const int results = host.host->results;
    page->evaluateJavaScript(approveScript, [](const std::string&) { });
    page.reset();
    if (!waitFor([&] { return host.host->results > results && !host.hostScreen->presentedViewController(); }, 20))
        return std::nullopt;
    host.close();
    return figures;
}

// The anchor: the same form, for a session the checkout opened, in a bare web engine page that was
// made, shown and left idle while the customer looked at the chooser.
std::optional<PageFigures> barePage(SandboxCheckout& host)
{
    PageFigures figures;
    QWebEngineView view;
    view.resize(375, 700);
    view.show();
    view.setHtml(QString());
    const auto payment = host.makePayment();
    if (!openAndLook(host, payment, figures))
        return std::nullopt;
    const std::string form = tarnwick::BankPage::form(
        tarnwick::BankPage::bankPageParams(
            tarnwick::BankPageHandOff::params(payment.get(), tarnwick::BankPageHandOff::netBankingOption, bankId)),
        tarnwick::Constants::submitPayment_TEST());

    BlockWatch watch;
    const double tapped = epochMs();
    view.setHtml(QString::fromStdString(form), QUrl(QStringLiteral("about:blank")));
    const double painted = waitForPaint([&](std::function<void(std::string)> answer) {
        view.page()->runJavaScript(
            paintScript, [answer](const QVariant& result) { answer(result.toString().toStdString()); });
    });
    figures.blockMs = watch.longestMs();
    if (painted == 0)
        return std::nullopt;
    figures.tapToPaintMs = painted - tapped;
    view.page()->runJavaScript(approveScript);
    waitFor([&] { return view.url().path().toStdString() == tarnwick::sandbox::BankRoad::completionPath; }, 20);
    host.close();
    return figures;
}

// The chooser of a first checkout with nothing made ready for its bank pages: only its memory counts.
std::optional<PageFigures> chooserUnprepared(SandboxCheckout& host)
{
    const tarnwick::platform::testing::ScriptedWebEngine::Scope nothingMadeReady;
    PageFigures figures;
    if (!openAndLook(host, host.makePayment(), figures))
        return std::nullopt;
    host.close();
    return figures;
}

using PageRun = std::function<std::optional<PageFigures>(SandboxCheckout&)>;

void report(benchmark::State& state, const std::vector<PageFigures>& pages)
{
    std::vector<double> blocks;
    std::vector<double> memory;
    for (const auto& page : pages) {
        blocks.push_back(page.blockMs);
        memory.push_back(page.chooserMiB);
    }
    state.counters["main_thread_block_ms"] = tarnwick::bench::median(blocks);
    state.counters["chooser_MiB"] = tarnwick::bench::median(memory);
}

// Pages after the first in this process, one payment each.
void laterPages(benchmark::State& state, const PageRun& run)
{
    thinkSeconds = static_cast<double>(state.range(0)) / 1000;
    SandboxCheckout host;
    const tarnwick::bench::QuietConsole quiet;
    if (!host.started || !run(host)) {
        state.SkipWithError("the first page did not paint");
        return;
    }
    std::vector<PageFigures> pages;
    for (auto _ : state) {
        const auto page = run(host);
        if (!page) {
            state.SkipWithError("the page did not paint");
            return;
        }
        state.SetIterationTime(page->tapToPaintMs / 1000);
        pages.push_back(*page);
    }
    report(state, pages);
}

// The first page of a fresh process of this program, once per iteration.
void firstPages(benchmark::State& state, const char* kind)
{
    std::vector<PageFigures> pages;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            { QString("--first-page=") + kind, QString::number(state.range(0)) });
        child.waitForFinished(60000);
        PageFigures page;
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3) {
            state.SkipWithError("the first page did not paint");
            return;
        }
        page.tapToPaintMs = figures[0].toDouble();
        page.blockMs = figures[1].toDouble();
        page.chooserMiB = figures[2].toDouble();
        state.SetIterationTime(page.tapToPaintMs / 1000);
        pages.push_back(page);
    }
    report(state, pages);
}

void BM_BankPageFirstInProcess(benchmark::State& state) { firstPages(state, "checkout"); }
BENCHMARK(BM_BankPageFirstInProcess)
    ->Arg(1000)->Arg(4000)->Iterations(firstPageRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChooserMemoryWithNothingMadeReady(benchmark::State& state) { firstPages(state, "unprepared"); }
BENCHMARK(BM_ChooserMemoryWithNothingMadeReady)
    ->Arg(1000)->Arg(4000)->Iterations(firstPageRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BankPageLater(benchmark::State& state) { laterPages(state, checkoutPage); }
BENCHMARK(BM_BankPageLater)
    ->Arg(1000)->Arg(4000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareEnginePageFirstInProcess(benchmark::State& state) { firstPages(state, "bare"); }
BENCHMARK(BM_BareEnginePageFirstInProcess)
    ->Arg(1000)->Arg(4000)->Iterations(firstPageRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareEnginePageLater(benchmark::State& state) { laterPages(state, barePage); }
BENCHMARK(BM_BareEnginePageLater)
    ->Arg(1000)->Arg(4000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// In a child process: one first page after `thinkMs` on the chooser, its figures on one line.
int firstPageOnly(const std::string& kind, double thinkMs)
{
    thinkSeconds = thinkMs / 1000;
    SandboxCheckout host;
    std::optional<PageFigures> page;
    {
        const tarnwick::bench::QuietConsole quiet;
        const PageRun run = kind == "bare" ? PageRun(barePage)
            : kind == "unprepared"         ? PageRun(chooserUnprepared)
                                           : PageRun(checkoutPage);
        page = host.started ? run(host) : std::nullopt;
    }
    if (!page)
        return 1;
    std::cout << page->tapToPaintMs << ' ' << page->blockMs << ' ' << page->chooserMiB << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    tarnwick::bench::prepareScreensEnvironment();
    QApplication app(argc, argv);
    constexpr const char* firstPage = "--first-page=";
    if (argc == 3 && std::strncmp(argv[1], firstPage, std::strlen(firstPage)) == 0)
        return firstPageOnly(argv[1] + std::strlen(firstPage), AmountText::parse(argv[2]).value_or(0));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
