#pragma once

#include "BankRoad.h"
#include "SandboxCheckoutTest.h"
#include "WaitFor.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tarnwick {

// A customer who opens the checkout against the sandbox and pays through the mode chooser, with the real
// web view and the real HTTP client.
class ChooserCheckoutTest : public SandboxCheckoutTest {
protected:
    using SandboxCheckoutTest::SandboxCheckoutTest;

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
};

} // namespace tarnwick
