#pragma once

#include "checkout/host/PaymentCallBack.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/testing/FakeNetwork.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/NavigationController.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::testing {

// A payment screen's view of the root controller: every report, in order.
class RecordingCallBack : public PaymentCallBack {
public:
    struct Report {
        std::string data;
        std::string status;
    };
    void transactionResponse(const std::string& data, const std::string& status) override
    {
        reports.push_back({ data, status });
    }
    std::vector<Report> reports;
};

// A host on an offscreen window with a presented screen of its own, from which a checkout opens; on
// virtual time, with the network faked, the gateways at fixed addresses and storage in memory.
class CheckoutHarness {
public:
    static inline const std::string testBase = "https://trial.gateway.test";
    static inline const std::string liveBase = "https://live.gateway.test";

    CheckoutHarness()
        : saved_(CheckoutSettings::current())
    {
        platform::StorageLocation::setMemoryOnly();
        CheckoutSettings settings = saved_;
        settings.productionBaseUrl = liveBase;
        settings.testBaseUrl = testBase;
        CheckoutSettings::apply(settings);
        screens.show(hostRoot);
        hostRoot->present(hostScreen, false);
    }
    ~CheckoutHarness()
    {
        CheckoutSettings::apply(saved_);
        platform::StorageLocation::reset();
    }
    CheckoutHarness(const CheckoutHarness&) = delete;
    CheckoutHarness& operator=(const CheckoutHarness&) = delete;

    // A checkout navigation stack with a plain first screen, presented by the host's screen.
    void presentCheckout()
    {
        checkout = std::make_shared<platform::NavigationController>(std::make_shared<platform::ViewController>());
        hostScreen->present(checkout, false);
    }
    bool checkoutIsOpen() const { return hostScreen->presentedViewController() == checkout; }
    // The host's own presented screen survives every closing of the checkout.
    bool hostScreenIsOpen() const { return hostRoot->presentedViewController() == hostScreen; }

    static std::shared_ptr<Payment> payment(const std::string& mode = "test")
    {
        return std::make_shared<Payment>(std::map<std::string, std::string> {
            { "txnid", "T-1" }, { "amount", "100" }, { "pay_mode", mode } });
    }

    platform::testing::VirtualTime time;
    platform::testing::FakeNetwork network;
    platform::testing::ScreenDriver screens;
    std::shared_ptr<platform::ViewController> hostRoot = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::ViewController> hostScreen = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> checkout;

private:
    CheckoutSettings saved_;
};

} // namespace tarnwick::testing
