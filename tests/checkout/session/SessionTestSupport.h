#pragma once

#include "../CheckoutTestSupport.h"
#include "paywithtarnwick/Payment.h"
#include "platform/testing/FakeNetwork.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/NavigationController.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::testing {

// A host on an offscreen window with a presented screen of its own, from which a checkout opens; on
// virtual time, with the network faked, the gateways at fixed addresses and storage in memory.
class CheckoutHarness {
public:
    static inline const std::string& testBase = GatewaySettingsScope::testBase;
    static inline const std::string& liveBase = GatewaySettingsScope::liveBase;

    CheckoutHarness()
    {
        screens.show(hostRoot);
        hostRoot->present(hostScreen, false);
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
    GatewaySettingsScope settings_;
};

} // namespace tarnwick::testing
