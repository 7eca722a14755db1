// The issuer and bank lists at a thousand banks: building the lists from a session reply, and one
// keystroke in the issuer search (filtering the whole list and reloading the table on show).
#include "checkout/modes/BankList.h"
#include "checkout/modes/WalletPinViewController.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/Json.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using tarnwick::BankList;
using tarnwick::platform::Json;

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

// A thousand issuers of one category on the screen, and a typed character that narrows the list, then
// one that widens it again.
void BM_IssuerSearchKeystroke(benchmark::State& state)
{
    Json reply = sessionReply(3 * bankCount);
    auto payment = std::make_shared<tarnwick::Payment>(std::map<std::string, std::string> { { "amount", "100" } });
    payment->payment_data = reply;
    auto screen = std::make_shared<tarnwick::WalletPinViewController>();
    screen->payment = payment;
    screen->isWallet = true;
    auto window = std::make_shared<tarnwick::platform::Window>();
    window->setRootViewController(std::make_shared<tarnwick::platform::NavigationController>(screen));
    window->makeKeyAndVisible();
    auto& bar = *screen->bankFilter.lock();
    const std::string texts[] = { "bank 1", "bank" };
    std::size_t next = 0;
    for (auto _ : state) {
        bar.setText(texts[next]);
        screen->searchBarTextDidChange(bar, texts[next]);
        next = 1 - next;
    }
}
BENCHMARK(BM_IssuerSearchKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
