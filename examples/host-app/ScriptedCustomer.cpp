#include "ScriptedCustomer.h"

#include "ScreenFinder.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

namespace tarnwick::demo {

namespace {

    constexpr double pollSeconds = 0.2;
    constexpr const char* bankPagePath = "/webservice/submitInitiatePayment";

    // The chooser's tile and the issuer of the sandbox's default profile for each mode.
    const std::map<std::string, std::pair<std::string, std::string>> issuers {
        { "netbanking", { "Net Banking", "Harbour Bank" } },
        { "wallet", { "Paytm & Wallets", "Skyline Wallet" } },
        { "cashcard", { "Paytm & Wallets", "Pocket Wallet" } },
        { "debitatm", { "Debit+ATM pin", "Harbour Bank Debit" } },
    };

    bool onBankPage()
    {
        const auto page = ScreenFinder::webView();
        const std::string url = page ? page->currentUrl() : std::string();
        return url.size() >= std::string(bankPagePath).size()
            && url.compare(url.size() - std::string(bankPagePath).size(), std::string::npos, bankPagePath) == 0;
    }

} // namespace

ScriptedCustomer::ScriptedCustomer(const HostOptions& options, std::function<void(const std::string&)> giveUp)
    : screenshots_(options.screenshots)
    , giveUp_(std::move(giveUp))
{
    addSteps(options);
}

void ScriptedCustomer::addSteps(const HostOptions& options)
{
    if (options.refuseSession) {
        addTap("error-panel", "Back to merchant");
        return;
    }
    if (options.outcome == "expire") {
        addTap("session-expired", "Go back", 16 * 60 / options.clockSpeed + 30);
        return;
    }
    if (options.outcome == "cancel") {
        addTap("chooser", "Cancel");
        addTap("reasons", "I changed my mind");
        addTap("reason-chosen", "Cancel payment");
        addTap("confirm-cancel", "OK");
        return;
    }
    addPaymentSteps(options);
}

void ScriptedCustomer::addPaymentSteps(const HostOptions& options)
{
    const auto issuer = issuers.find(options.pay);
    if (issuer == issuers.end()) {
        steps_.push_back({ "unknown-mode", [] { return true; },
            [this, mode = options.pay] { giveUp_("the scripted customer cannot pay by \"" + mode + "\""); } });
        return;
    }
    addTap("chooser", issuer->second.first);
    addTap("issuers", issuer->second.second);
    addBankSteps(options.outcome);
}

void ScriptedCustomer::addBankSteps(const std::string& outcome)
{
    if (outcome == "back") {
        steps_.push_back({ "bank-page", onBankPage, [] { ScreenFinder::tapBack(); } });
        addTap("confirm-back", "Yes");
        return;
    }
    const std::string button = outcome == "decline" ? "decline" : "approve";
    steps_.push_back({ "bank-page", onBankPage, [button] {
                          ScreenFinder::webView()->evaluateJavaScript(
                              "document.getElementById('" + button + "').click();", [](std::string) { });
                      } });
}

void ScriptedCustomer::addTap(const std::string& name, const std::string& text, double patienceSeconds)
{
    steps_.push_back({ name, [text] { return ScreenFinder::shows(text); }, [text] { ScreenFinder::tap(text); },
        patienceSeconds });
}

void ScriptedCustomer::start(const std::function<void()>& openCheckout)
{
    openCheckout();
    next_ = 0;
    if (!steps_.empty())
        deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(steps_.front().patienceSeconds));
    platform::DispatchQueue::main().asyncAfter(pollSeconds, [this] { tryStep(); });
}

void ScriptedCustomer::tryStep()
{
    if (next_ >= steps_.size())
        return;
    Step& step = steps_[next_];
    if (step.ready()) {
        photograph(step.name);
        step.act();
        if (++next_ < steps_.size())
            deadline_ = std::chrono::steady_clock::now()
                + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(steps_[next_].patienceSeconds));
    } else if (std::chrono::steady_clock::now() > deadline_) {
        giveUp_("the scripted customer did not get to \"" + step.name + "\"");
        return;
    }
    platform::DispatchQueue::main().asyncAfter(pollSeconds, [this] { tryStep(); });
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
