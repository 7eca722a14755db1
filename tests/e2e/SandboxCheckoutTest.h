#pragma once

#include "BankRoad.h"
#include "MerchantHash.h"
#include "SandboxGateway.h"
#include "WaitFor.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/session/TimeProgress.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace tarnwick {

class HostCallback : public PayWithTarnwickCallback {
public:
    void KovCallback(const platform::Json& data) override { results.push_back(data); }
    std::vector<platform::Json> results;
};

// A host whose presented screen opens checkouts against a sandbox gateway on loopback, over plain HTTP
// or over HTTPS with the sandbox's own certificate authority as the CA bundle, with the real HTTP client
// and web view.
class SandboxCheckoutTest : public testing::Test {
protected:
    // `profile`: the sandbox's merchant profile, a file or the name of a shipped one; empty: the default.
    explicit SandboxCheckoutTest(std::string merchantSalt, std::string profile = {}, bool overHttps = false)
        : salt(std::move(merchantSalt))
        , profile_(std::move(profile))
        , overHttps_(overHttps)
    {
    }

    void SetUp() override
    {
        sandbox::SandboxSettings settings;
        settings.https = overHttps_;
        settings.caOutPath = overHttps_ ? caFile.string() : std::string();
        settings.salt = salt;
        settings.profilePath = profile_;
        gateway = std::make_unique<sandbox::SandboxGateway>(settings);
        ASSERT_TRUE(gateway->start());
        saved = CheckoutSettings::current();
        CheckoutSettings checkout = saved;
        checkout.testBaseUrl = gateway->baseUrl();
        checkout.caBundlePath = settings.caOutPath;
        CheckoutSettings::apply(checkout);
        platform::StorageLocation::setMemoryOnly();
        PayWithTarnwick::setUp(host);
        showHostScreens();
    }
    // The host's window, its root and the screen it presents, from which checkouts open.
    virtual void showHostScreens()
    {
        screens.show(hostRoot);
        hostRoot->present(hostScreen, false);
    }
    // Opens a checkout for `amount` from the host's screen, with the record and hash a merchant makes.
    void openCheckout(const std::string& txnid, const std::string& amount = "499.00")
    {
        std::map<std::string, std::string> data { { "txnid", txnid }, { "amount", amount },
            { "productinfo", "A book" }, { "firstname", "Asha" }, { "email", "asha@example.com" },
            { "phone", "9876543210" }, { "key", gateway->profile().merchantKey() }, { "pay_mode", "test" } };
        data["hash"] = sandbox::MerchantHash::compute(data, salt);
        payment = std::make_shared<Payment>(data);
        PayWithTarnwick::invokePaymentOptionsView(payment, hostScreen);
        checkout = std::dynamic_pointer_cast<platform::NavigationController>(hostScreen->presentedViewController());
    }
    template <class T> std::shared_ptr<T> top() const
    {
        return checkout ? std::dynamic_pointer_cast<T>(checkout->topViewController()) : nullptr;
    }
    // Taps the first item of `collection` whose caption reads `text`.
    static bool tapItem(platform::CollectionView& collection, const std::string& text)
    {
        platform::testing::ControlDriver::layout(*collection.superview());
        for (int item = 0; item < collection.numberOfItems(0); ++item) {
            const auto path = platform::IndexPath::forItem(item);
            const auto tile = std::dynamic_pointer_cast<CollectionBanner>(collection.cellForItem(path));
            if (tile && tile->lblTitle.lock()->text() == text)
                return platform::testing::ControlDriver::selectItem(collection, path);
        }
        return false;
    }
    // Opens the checkout and waits for the mode chooser.
    std::shared_ptr<PaymentOptionsView> openChooser(const std::string& amount = "499.00")
    {
        openCheckout("E2E-MODES-1", amount);
        if (!checkout || !waitFor([this] { return top<PaymentOptionsView>() != nullptr; }))
            return nullptr;
        return top<PaymentOptionsView>();
    }
    bool tapMode(const std::string& modeName)
    {
        const auto chooser = top<PaymentOptionsView>();
        return chooser && tapItem(*chooser->collectionMenu.lock(), modeName);
    }
    // The last bank form the gateway received.
    std::optional<sandbox::GatewayRequest> submitted() const
    {
        const auto requests = gateway->receivedRequests();
        for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
            if (request->path == sandbox::BankRoad::submitPath)
                return *request;
        }
        return std::nullopt;
    }
    bool gatewayReceived(const std::string& path) const
    {
        const auto requests = gateway->receivedRequests();
        return std::any_of(
            requests.begin(), requests.end(), [&](const sandbox::GatewayRequest& request) { return request.path == path; });
    }
    // Waits for the host's one result.
    std::optional<platform::Json> result()
    {
        if (!waitFor([this] { return !host->results.empty(); }))
            return std::nullopt;
        return host->results.front();
    }

    void TearDown() override
    {
        TimeProgress::timeProgress().setTimerInvalidate();
        PayWithTarnwick::setUp(nullptr);
        CheckoutSettings::apply(saved);
        platform::StorageLocation::reset();
        gateway->stop();
        std::filesystem::remove(caFile);
    }

    const std::string salt;
    // Where an HTTPS sandbox's certificate authority is written, for the checkout's CA bundle.
    const std::filesystem::path caFile = std::filesystem::temp_directory_path()
        / ("sandbox-checkout-ca-" + std::to_string(::getpid()) + ".pem");
    std::unique_ptr<sandbox::SandboxGateway> gateway;
    CheckoutSettings saved;
    platform::testing::ScreenDriver screens;
    std::shared_ptr<HostCallback> host = std::make_shared<HostCallback>();
    std::shared_ptr<platform::ViewController> hostRoot = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::ViewController> hostScreen = std::make_shared<platform::ViewController>();
    std::shared_ptr<Payment> payment;
    std::shared_ptr<platform::NavigationController> checkout;

private:
    std::string profile_;
    bool overHttps_;
};

} // namespace tarnwick
