#include "ScriptedCustomer.h"

#include "DemoCard.h"
#include "ScreenFinder.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "platform/dispatch/Calendar.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

namespace tarnwick::demo {

namespace {

    using Clock = std::chrono::steady_clock;

    constexpr auto pollInterval = std::chrono::milliseconds(200);
    // The coupon screen's button that leads on to the payment modes.
    const std::string proceedToPay = "Proceed to pay";

    const std::string upiAddressPlaceholder = "Enter your UPI address (e.g. name@bank)";
    const std::string upiCollectTitle = "UPI payment";
    const std::string savedCardCvvPlaceholder = "CVV";
    const std::string discountCodePlaceholder = "Enter discount code";
    // The sandbox's session start: trickled or held, it outlasts the request's deadline and the session fails.
    const std::string sessionStartPath = "/webservice/initiateLink";

    // The sandbox answers a UPI address by its name: these end as the outcome says; "wait" stays pending
    // until the request is withdrawn.
    const std::map<std::string, std::string> upiAddresses {
        { "approve", "asha@upi" },
        { "decline", "decline@upi" },
        { "cancel", "wait@upi" },
        { "expire", "wait@upi" },
    };

    // The chooser's tile and the issuer of the sandbox's default profile for each mode.
    const std::map<std::string, std::pair<std::string, std::string>> issuers {
        { "netbanking", { "Net Banking", "Harbour Bank" } },
        { "wallet", { "Paytm & Wallets", "Skyline Wallet" } },
        { "cashcard", { "Paytm & Wallets", "Pocket Wallet" } },
        { "debitatm", { "Debit+ATM pin", "Harbour Bank Debit" } },
    };

    Clock::time_point after(double seconds)
    {
        return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    // The address of the bank's page commits before the page is parsed: only a complete document that
    // holds the button counts.
    std::string bankButtonShows(const std::string& button)
    {
        return "document.readyState === 'complete' && document.getElementById('" + button + "') ? 'yes' : 'no'";
    }

    // Clicks the bank's button once per page, however often it is asked: a second click would post the
    // bank's form twice.
    std::string clickBankButton(const std::string& button)
    {
        return "(function () { var button = document.getElementById('" + button
            + "'); if (document.readyState !== 'complete' || !button) return 'no';"
              " if (!window.scriptedCustomerClicked) { window.scriptedCustomerClicked = true; button.click(); }"
              " return 'yes'; })()";
    }

    std::string seconds(double count) { return std::to_string(static_cast<long>(count + 0.5)) + " s"; }

} // namespace

ScriptedCustomer::ScriptedCustomer(const HostOptions& options, std::function<void(const std::string&)> giveUp)
    : screenshots_(options.screenshots)
    , giveUp_(std::move(giveUp))
{
    addSteps(options);
    addStep("the result", now([] { return false; }), now([] { return false; }));
    QObject::connect(&clock_, &QTimer::timeout, &clock_, [this] { poll(); });
}

ScriptedCustomer::Probe ScriptedCustomer::now(std::function<bool()> check)
{
    return [check = std::move(check)](const Answer& answer) { answer(check()); };
}

ScriptedCustomer::Probe ScriptedCustomer::page(std::string script)
{
    return [script = std::move(script)](const Answer& answer) {
        const auto webView = ScreenFinder::webView();
        if (!webView)
            return answer(false);
        webView->evaluateJavaScript(script, [answer](const std::string& result) { answer(result == "yes"); });
    };
}

void ScriptedCustomer::addSteps(const HostOptions& options)
{
    // A session the gateway refused, or whose start ran out of time (trickled or held unanswered), ends on
    // the error screen, once the request's deadline has passed.
    if (options.refuseSession || options.trickle == sessionStartPath || options.stall == sessionStartPath) {
        addTap("error-panel", "Back to merchant", CheckoutSettings::current().requestDeadlineSeconds + stepPatienceSeconds);
        return;
    }
    if (options.outcome == "expire") {
        // A UPI payment's collect request is still waiting when the session ends: the collect screen
        // withdraws it before the expired screen shows.
        if (options.pay == "upi")
            addUpiSteps(options);
        // A collect request whose withdrawal the gateway refuses is followed for up to ten minutes more.
        const double followed = options.pay == "upi" ? 10 * 60 : 0;
        addTap("session-expired", "Go back", (16 * 60 + followed) / options.clockSpeed + 30);
        return;
    }
    addCouponSteps(options.coupons);
    // A UPI payment is cancelled by withdrawing its collect request.
    if (options.outcome == "cancel" && options.pay != "upi") {
        addTap("chooser", "Cancel");
        addReasonSteps();
        return;
    }
    addPaymentSteps(options);
}

void ScriptedCustomer::addCouponSteps(const std::vector<int>& rows)
{
    for (const int row : rows) {
        addStep("coupon-" + std::to_string(row),
            now([row] { return ScreenFinder::shows(proceedToPay) && ScreenFinder::showsRow(row - 1); }),
            now([row] { return ScreenFinder::tapRow(row - 1); }));
    }
}

void ScriptedCustomer::addPaymentSteps(const HostOptions& options)
{
    if (!options.coupons.empty())
        addTap("coupons-chosen", proceedToPay);
    if (options.pay == "upi")
        return addUpiSteps(options);
    if (options.pay == "ola")
        return addOlaSteps(options.outcome);
    if (options.pay == "savedcard")
        return addSavedCardSteps(options);
    if (DemoCard::isCardRoad(options.pay))
        return addCardSteps(options);
    const auto issuer = issuers.find(options.pay);
    if (issuer == issuers.end())
        return addRefusal("unknown-mode", "the scripted customer cannot pay by \"" + options.pay + "\"");
    addTap("chooser", issuer->second.first);
    addTap("issuers", issuer->second.second);
    addBankSteps(options.outcome);
}

void ScriptedCustomer::addUpiSteps(const HostOptions& options)
{
    const auto address = upiAddresses.find(options.outcome);
    if (address == upiAddresses.end())
        return addRefusal("unknown-outcome", "a UPI payment ends with approve, decline, cancel or expire");
    addTap("chooser", "UPI");
    addTyping("upi-address", upiAddressPlaceholder, options.vpa.empty() ? address->second : options.vpa);
    addTap("upi-pay", "Pay");
    // The collect request is answered after two status polls, a few seconds; then the result follows.
    // Cancel withdraws it: the collect screen's own button, usable once the request is out (the
    // address screen below has a Cancel of its own, which would ask for a reason instead).
    if (options.outcome == "cancel") {
        addStep("upi-collect", now([] { return ScreenFinder::shows(upiCollectTitle) && ScreenFinder::showsButton("Cancel"); }),
            now([] { return ScreenFinder::tap("Cancel"); }));
        // A withdrawal that did not go through lets the customer go back to the address screen, the checkout
        // going on: the customer then cancels it there, giving a reason.
        addStep("upi-let-go",
            now([] {
                return !ScreenFinder::shows(upiCollectTitle) && ScreenFinder::showsField(upiAddressPlaceholder)
                    && ScreenFinder::showsButton("Cancel");
            }),
            now([] { return ScreenFinder::tap("Cancel"); }));
        addReasonSteps();
    }
    // To expire, the customer only waits with the request out.
    if (options.outcome == "expire")
        addStep("upi-collect", now([] { return ScreenFinder::shows(upiCollectTitle); }), now([] { return true; }));
}

void ScriptedCustomer::addReasonSteps()
{
    addTap("reasons", "I changed my mind");
    addTap("reason-chosen", "Cancel payment");
    addTap("confirm-cancel", "OK");
}

void ScriptedCustomer::addOlaSteps(const std::string& outcome)
{
    addTap("chooser", "Ola-Money");
    // The Pay button is enabled once the gateway has said the wallet may pay.
    addStep("wallet-eligible", now([] { return ScreenFinder::showsButton("Pay"); }),
        now([] { return ScreenFinder::tap("Pay"); }));
    addBankSteps(outcome);
}

void ScriptedCustomer::addSavedCardSteps(const HostOptions& options)
{
    addTap("chooser", "Saved Cards");
    if (options.removeFirst)
        addRemovalSteps();
    // The sandbox decides some stored cards at once: then the result comes without the bank's page.
    const int row = options.cardIndex - 1;
    addStep("saved-card-" + std::to_string(options.cardIndex), now([row] { return ScreenFinder::showsRow(row); }),
        now([row] { return ScreenFinder::tapRow(row); }));
    addTyping("saved-card-cvv", savedCardCvvPlaceholder, options.cvv);
    addTap("saved-card-pay", "Pay");
    addBankSteps(options.outcome);
}

void ScriptedCustomer::addRemovalSteps()
{
    // The screen selects its first card again when the gateway's answer arrives, so the customer only
    // chooses a card once the row is gone.
    const auto rowsBefore = std::make_shared<int>(0);
    addStep("remove-first", now([] { return ScreenFinder::showsRow(0); }), now([rowsBefore] {
        for (*rowsBefore = 0; ScreenFinder::showsRow(*rowsBefore);)
            ++*rowsBefore;
        return ScreenFinder::tapInRow(0, "Remove");
    }));
    addTap("confirm-remove", "OK");
    addStep("card-removed", now([rowsBefore] {
        const int rows = *rowsBefore - 1;
        return (rows == 0 || ScreenFinder::showsRow(rows - 1)) && !ScreenFinder::showsRow(rows);
    }),
        now([] { return true; }));
}

void ScriptedCustomer::addCardSteps(const HostOptions& options)
{
    static const std::map<std::string, std::string> tiles { { "debit", "Debit Card" }, { "credit", "Credit Card" },
        { "emi", "EMI" } };
    addTap("chooser", tiles.at(options.pay));
    if (options.pay == "emi") {
        addTap("emi-banks", "Harbour Bank Credit Card");
        addTap("emi-plans", "3 months EMI @13.00%");
        addTap("emi-plan-chosen", "Next");
    }
    const DemoCard card = DemoCard::forOptions(options);
    addTyping("card-entry", "Card number", card.number);
    addTyping("card-name", "Name on card", card.name);
    if (card.withoutCvv) {
        addTap("no-cvv", "My card has no CVV and expiry date");
    } else {
        // March of next year, from the drop-down lists.
        addStep("expiry-month", now([] { return ScreenFinder::showsField("Month"); }),
            now([] { return ScreenFinder::tapField("Month"); }));
        addTap("month-list", "Mar (3)");
        addStep("expiry-year", now([] { return ScreenFinder::showsField("Year"); }),
            now([] { return ScreenFinder::tapField("Year"); }));
        addTap("year-list", std::to_string(platform::Calendar::year() + 1));
        addTyping("cvv", "CVV", card.cvv);
    }
    if (!options.discount.empty())
        addDiscountSteps(options.discount);
    addTap("pay", "Pay Now");
    if (card.asksTheBank())
        addBankSteps(options.outcome);
}

void ScriptedCustomer::addDiscountSteps(const std::string& code)
{
    addTap("discount", "Have a discount code?");
    addTyping("discount-code", discountCodePlaceholder, code);
    addTap("discount-apply", "Apply");
    // The dialog closes itself a moment after the gateway has taken the code; a refused code leaves it open.
    addStep("discount-applied", now([] { return !ScreenFinder::shows("Discount code"); }), now([] { return true; }));
}

void ScriptedCustomer::addTyping(const std::string& name, const std::string& placeholder, const std::string& text)
{
    addStep(name, now([placeholder] { return ScreenFinder::showsField(placeholder); }),
        now([placeholder, text] { return ScreenFinder::typeInto(placeholder, text); }));
}

void ScriptedCustomer::addBankSteps(const std::string& outcome)
{
    if (outcome == "back") {
        addStep("bank-page", page(bankButtonShows("approve")), now([] { return ScreenFinder::tapBack(); }));
        addTap("confirm-back", "Yes");
        return;
    }
    const std::string button = outcome == "decline" ? "decline" : "approve";
    addStep("bank-page", page(bankButtonShows(button)), page(clickBankButton(button)));
}

void ScriptedCustomer::addRefusal(const std::string& name, const std::string& problem)
{
    addStep(name, now([] { return true; }), now([this, problem] {
        stop(problem);
        return false;
    }));
}

void ScriptedCustomer::addTap(const std::string& name, const std::string& text, double patienceSeconds)
{
    addStep(name, now([text] { return ScreenFinder::shows(text); }), now([text] { return ScreenFinder::tap(text); }),
        patienceSeconds);
}

void ScriptedCustomer::addStep(const std::string& name, Probe ready, Probe act, double patienceSeconds)
{
    steps_.push_back({ name, std::move(ready), std::move(act), patienceSeconds });
}

void ScriptedCustomer::start(const std::function<void()>& openCheckout)
{
    runSeconds_ = runPatienceSeconds;
    for (const Step& step : steps_)
        runSeconds_ += std::max(0.0, step.patienceSeconds - stepPatienceSeconds);
    runSeconds_ *= slowness;
    runDeadline_ = after(runSeconds_);
    beginStep(0);
    openCheckout();
    clock_.start(pollInterval);
}

void ScriptedCustomer::finish()
{
    clock_.stop();
    ++attempt_;
    photograph("result");
}

void ScriptedCustomer::beginStep(std::size_t index)
{
    next_ = index;
    failedActions_ = 0;
    const double patience = steps_[next_].patienceSeconds * slowness;
    const auto stepDeadline = after(patience);
    deadline_ = std::min(stepDeadline, runDeadline_);
    lateness_ = stepDeadline <= runDeadline_ ? "within " + seconds(patience)
                                             : "before the run's " + seconds(runSeconds_) + " were up";
}

void ScriptedCustomer::poll()
{
    const auto time = Clock::now();
    if (time > deadline_) {
        std::string problem = "the scripted customer did not get to \"" + steps_[next_].name + "\" " + lateness_;
        if (failedActions_ > 0)
            problem += " (taken " + std::to_string(failedActions_) + " times, it never took)";
        stop(problem);
        return;
    }
    if (waiting_ != Waiting::nothing) {
        if (time - asked_ < std::chrono::duration<double>(answerPatienceSeconds))
            return;
        // Unanswered (the page went away or is stuck): counts as a no, and a later answer is ignored.
        const Waiting unanswered = std::exchange(waiting_, Waiting::nothing);
        ++attempt_;
        if (unanswered == Waiting::action)
            acted(false);
        return;
    }
    ask(Waiting::look, steps_[next_].ready, [this](bool ready) { lookedAt(ready); });
}

void ScriptedCustomer::ask(Waiting what, const Probe& probe, std::function<void(bool)> then)
{
    waiting_ = what;
    asked_ = Clock::now();
    probe([this, attempt = ++attempt_, then = std::move(then)](bool yes) {
        if (attempt != attempt_)
            return;
        waiting_ = Waiting::nothing;
        then(yes);
    });
}

void ScriptedCustomer::lookedAt(bool ready)
{
    if (!ready)
        return;
    photograph(steps_[next_].name);
    ask(Waiting::action, steps_[next_].act, [this](bool took) { acted(took); });
}

void ScriptedCustomer::acted(bool took)
{
    if (!took) {
        // Looked at again at the next poll, and taken again if the screen still asks for it.
        ++failedActions_;
        return;
    }
    if (next_ + 1 < steps_.size())
        beginStep(next_ + 1);
}

void ScriptedCustomer::stop(const std::string& problem)
{
    clock_.stop();
    ++attempt_;
    photograph("gave-up");
    giveUp_(problem);
}

void ScriptedCustomer::photograph(const std::string& name)
{
    const auto window = platform::Application::shared().keyWindow();
    if (screenshots_.empty() || !window)
        return;
    std::filesystem::create_directories(screenshots_);
    char number[16];
    std::snprintf(number, sizeof number, "%02d", ++pictures_);
    platform::ViewRenderer::writePng(*window, screenshots_ + "/" + number + "-" + name + ".png");
}

} // namespace tarnwick::demo
