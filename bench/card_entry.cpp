// Card entry: the last keystroke of a 16- and a 19-digit number in the card-number field (regrouping,
// brand detection, Luhn, brand picture), and Pay's work (validation, the four encryptions, the card
// form) for the same lengths.
#include "GatewayKeyPair.h"
#include "ScreenBenchMain.h"
#include "checkout/card/CardView.h"
#include "checkout/kit/TextField.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using tarnwick::CardView;
using tarnwick::platform::Json;

struct Screen {
    std::shared_ptr<CardView> card = std::make_shared<CardView>();
    std::shared_ptr<tarnwick::platform::Window> window = std::make_shared<tarnwick::platform::Window>();
};

// A credit-card entry screen on a window, with a session whose public key encrypts the card.
Screen openCardEntry()
{
    static const tarnwick::sandbox::GatewayKeyPair keys(2048);
    tarnwick::platform::StorageLocation::setMemoryOnly();
    Screen screen;
    auto payment = std::make_shared<tarnwick::Payment>(std::map<std::string, std::string> { { "amount", "100" } });
    payment->payment_data = Json::parse(R"({"data":{"amount":100}})");
    payment->access_token = "AK";
    auto& card = *screen.card;
    card.payment = payment;
    card.publicKey = keys.publicKeyBase64();
    card.isCredit = true;
    card.payableAmount = 100;
    card.paymentMode = "creditcard";
    screen.window->setRootViewController(std::make_shared<tarnwick::platform::NavigationController>(screen.card));
    screen.window->makeKeyAndVisible();
    return screen;
}

// A visa number of 16 digits, or a maestro number of 19.
std::string cardNumber(std::int64_t digits) { return digits == 16 ? "4111111111111111" : "6304000000000000000"; }

void BM_CardNumberKeystroke(benchmark::State& state)
{
    const Screen screen = openCardEntry();
    auto& number = *screen.card->cardNumberTextField.lock();
    number.becomeFirstResponder();
    const std::string digits = cardNumber(state.range(0));
    for (const char digit : digits.substr(0, digits.size() - 1))
        number.insertText(std::string(1, digit));
    const std::string last(1, digits.back());
    for (auto _ : state) {
        number.insertText(last);
        number.deleteBackward();
    }
    state.counters["keystrokes"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CardNumberKeystroke)->Arg(16)->Arg(19)->Unit(benchmark::kMicrosecond);

void BM_PayForm(benchmark::State& state)
{
    const Screen screen = openCardEntry();
    auto& card = *screen.card;
    card.cardNumberTextField.lock()->setText(cardNumber(state.range(0)));
    card.nameOnCardField.lock()->setText("Asha Verma");
    card.expiryDateTextField.lock()->setText("Mar (3)");
    card.txtYEar.lock()->setText("2030");
    card.cardCVVTextField.lock()->setText("123");
    for (auto _ : state) {
        const bool invalid = card.validateEntries();
        auto form = card.cardPaymentForm();
        benchmark::DoNotOptimize(invalid);
        benchmark::DoNotOptimize(form);
    }
}
BENCHMARK(BM_PayForm)->Arg(16)->Arg(19)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return tarnwick::bench::runScreenBenchmarks(argc, argv); }
