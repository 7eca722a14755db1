// The issuer and bank lists: parsing a session reply and building its lists at 1,000 and 5,000 banks, and
// one keystroke in the issuer search at 1,000 issuers: through the real key event (from the key press to
// the table reloaded, painting excluded), with the text set from code and the delegate told, and, as the
// anchor in the same run, the filter alone.
#include "ScreenBenchMain.h"
#include "checkout/modes/BankList.h"
#include "checkout/modes/BankSearch.h"
#include "checkout/modes/WalletPinViewController.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/Json.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using tarnwick::BankList;
using tarnwick::platform::Json;
using tarnwick::platform::testing::ControlDriver;

constexpr int bankCount = 1000;

// A session reply whose "bankcodes" holds `count` banks, a tenth of them popular, spread over the
// three categories.
Json sessionReply(int count)
{
    static const char* const categories[] = { "Net Banking", "Cash Card", "Debit Card" };
    static const char* const names[] = { "Alder", "Birch", "Cedar", "Damson", "Elm", "Fir", "Ginkgo", "Hazel" };
    Json bankcodes = Json::emptyObject();
    for (int i = 0; i < count; ++i) {
        Json bank = Json::emptyObject();
        bank.set("qz_category", i % 10 == 0 ? "major" : "minor");
        bank.set("category", categories[i % 3]);
        bank.set("bank_name", std::string(names[i % 8]) + " Bank " + std::to_string(i));
        bank.set("bank_id", "B" + std::to_string(i));
        bank.set("image", "NA");
        bankcodes.set("CODE" + std::to_string(i), bank);
    }
    Json reply = Json::emptyObject();
    reply.set("bankcodes", bankcodes);
    return reply;
}

void BM_BuildBankListsFromReply(benchmark::State& state)
{
    const Json reply = sessionReply(bankCount);
    for (auto _ : state) {
        const Json bankcodes = reply["bankcodes"];
        auto popular = BankList::popular(bankcodes, BankList::netBanking);
        auto others = BankList::others(bankcodes, BankList::netBanking);
        auto issuers = BankList::issuers(bankcodes, BankList::cashCard);
        benchmark::DoNotOptimize(popular);
        benchmark::DoNotOptimize(others);
        benchmark::DoNotOptimize(issuers);
    }
}
BENCHMARK(BM_BuildBankListsFromReply)->Unit(benchmark::kMicrosecond);

// The reply as the gateway sends it, parsed, and the three lists built from it.
void BM_ParseReplyAndBuildLists(benchmark::State& state)
{
    const std::string text = sessionReply(static_cast<int>(state.range(0))).compact();
    for (auto _ : state) {
        const Json reply = *Json::parse(text);
        const Json bankcodes = reply["bankcodes"];
        benchmark::DoNotOptimize(BankList::popular(bankcodes, BankList::netBanking));
        benchmark::DoNotOptimize(BankList::others(bankcodes, BankList::netBanking));
        benchmark::DoNotOptimize(BankList::issuers(bankcodes, BankList::cashCard));
    }
    state.counters["us_per_bank"] = benchmark::Counter(static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseReplyAndBuildLists)->Arg(bankCount)->Arg(5 * bankCount)->Unit(benchmark::kMillisecond);

// A thousand issuers of one category on the screen, the issuer search on show.
class IssuerScreen {
public:
    IssuerScreen()
    {
        auto payment = std::make_shared<tarnwick::Payment>(std::map<std::string, std::string> { { "amount", "100" } });
        payment->payment_data = sessionReply(3 * bankCount);
        screen->payment = payment;
        screen->isWallet = true;
        window->setRootViewController(std::make_shared<tarnwick::platform::NavigationController>(screen));
        window->makeKeyAndVisible();
        QCoreApplication::processEvents();
    }
    tarnwick::platform::SearchBar& bar() const { return *screen->bankFilter.lock(); }

    std::shared_ptr<tarnwick::WalletPinViewController> screen = std::make_shared<tarnwick::WalletPinViewController>();
    std::shared_ptr<tarnwick::platform::Window> window = std::make_shared<tarnwick::platform::Window>();
};

// Each key narrows the list ("bank 1") or widens it again (backspace to "bank "), as a person types,
// through the search field's own key handling. The paint each asks for runs outside the timing.
void BM_IssuerSearchKeyEvent(benchmark::State& state)
{
    IssuerScreen issuers;
    auto& field = issuers.bar().searchTextField();
    ControlDriver::type(issuers.bar(), "bank ");
    bool narrow = true;
    for (auto _ : state) {
        if (narrow)
            ControlDriver::type(issuers.bar(), "1");
        else
            ControlDriver::deleteBackward(field);
        narrow = !narrow;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows_on_show"] = static_cast<double>(issuers.screen->otherBank->size());
}
BENCHMARK(BM_IssuerSearchKeyEvent)->Unit(benchmark::kMicrosecond);

// The same keystrokes with the text set from code and the delegate told: the filter and the reload.
void BM_IssuerSearchKeystroke(benchmark::State& state)
{
    IssuerScreen issuers;
    auto& bar = issuers.bar();
    const std::string texts[] = { "bank 1", "bank " };
    std::size_t next = 0;
    for (auto _ : state) {
        bar.setText(texts[next]);
        issuers.screen->searchBarTextDidChange(bar, texts[next]);
        next = 1 - next;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IssuerSearchKeystroke)->Unit(benchmark::kMicrosecond);

// The anchor: the filter alone over the same thousand issuers, for the same texts.
void BM_IssuerSearchFilterAlone(benchmark::State& state)
{
    const tarnwick::BankSearch<BankList::Bank> search(
        BankList::issuers(sessionReply(3 * bankCount)["bankcodes"], BankList::cashCard), "bank_name");
    const std::string texts[] = { "bank 1", "bank " };
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.matching(texts[next]));
        next = 1 - next;
    }
}
BENCHMARK(BM_IssuerSearchFilterAlone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return tarnwick::bench::runScreenBenchmarks(argc, argv); }
