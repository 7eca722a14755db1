#pragma once

#include "../CheckoutTestSupport.h"
#include "checkout/host/Constants.h"
#include "checkout/modes/CardScreenInputs.h"
#include "checkout/modes/EMIPlanInputs.h"
#include "checkout/modes/ModeScreenInputs.h"
#include "checkout/modes/ModesScenes.h"
#include "checkout/modes/SavedCardsInputs.h"
#include "checkout/session/SessionScenes.h"
#include "checkout/session/TimeProgress.h"
#include "paywithtarnwick/Payment.h"
#include "platform/dispatch/Date.h"
#include "platform/foundation/Json.h"
#include "platform/testing/FakeNetwork.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/testing/ScriptedWebEngine.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ToastView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::testing {

// Stand-ins for the screens of later payment modes: they keep what the hand-off filled in.
class StandInCardView : public platform::ViewController, public CardScreenInputs { };
class StandInSavedCards : public platform::ViewController, public SavedCardsInputs { };
// Registered under two scene names, UPIView and OlaView, so a test tells those apart by the values
// handed over and not by type.
class StandInModeScreen : public platform::ViewController, public ModeScreenInputs { };
class StandInEMIPlans : public platform::ViewController, public EMIPlanInputs { };

// A checkout's navigation stack on an offscreen window, on virtual time, with the network faked, the
// gateways at fixed addresses, the checkout's scenes registered and the countdown running.
class ModesHarness {
public:
    static inline const std::string& testBase = GatewaySettingsScope::testBase;
    static inline const std::string& liveBase = GatewaySettingsScope::liveBase;
    static inline const std::vector<std::string> standInScenes { "CardView", "SaveCardsViewController", "UPIView",
        "OlaView", "EMIPlanViewController" };

    // The order matters: scenes are registered first, the host is on screen before it presents the
    // stack, and the countdown is given a stack that already exists. The final run drains queued
    // work so that tests start from a settled state.
    ModesHarness()
    {
        SessionScenes::registerScenes();
        ModesScenes::registerScenes();
        screens.show(host);
        checkout = std::make_shared<platform::NavigationController>(root);
        host->present(checkout, false);
        TimeProgress::setup(checkout, platform::Date::now());
        time->runUntilIdle();
    }
    ~ModesHarness()
    {
        // Runs even when registerStandIns() was never called, as in the logo tests, or when a test
        // has already removed a scene, so unregistering an absent name has to be harmless.
        for (const auto& scene : standInScenes)
            platform::Storyboard::unregisterScene(Constants::storyBoardName, scene);
        // Stopped here, in the destructor body, while the virtual clock and the stack are still
        // alive; members are destroyed only afterwards.
        TimeProgress::timeProgress().setTimerInvalidate();
        // Undoes changes such as the screen widths that the sizing test sets.
        platform::Screen::main().reset();
    }
    // A copy would run the teardown of the shared state a second time.
    ModesHarness(const ModesHarness&) = delete;
    ModesHarness& operator=(const ModesHarness&) = delete;

    template <class StandIn> static void registerStandIn(const std::string& scene)
    {
        platform::Storyboard::registerScene<StandIn>(Constants::storyBoardName, scene);
    }
    void registerStandIns()
    {
        registerStandIn<StandInCardView>("CardView");
        registerStandIn<StandInSavedCards>("SaveCardsViewController");
        registerStandIn<StandInModeScreen>("UPIView");
        registerStandIn<StandInModeScreen>("OlaView");
        registerStandIn<StandInEMIPlans>("EMIPlanViewController");
    }

    // A record in `mode` whose session has started with `reply` (JSON text).
    static std::shared_ptr<Payment> payment(const std::string& reply, const std::string& mode = "test")
    {
        // The amount here is the record's own and differs from the amounts in the replies, so a
        // test can see which of the two a screen displays.
        auto record = std::make_shared<Payment>(
            std::map<std::string, std::string> { { "txnid", "T-1" }, { "amount", "100.50" }, { "pay_mode", mode } });
        // The reply and the access token are written straight into the record, so no session
        // request is needed and the fake network's request list stays empty.
        record->payment_data = platform::Json::parse(reply);
        record->access_token = "AK-7";
        return record;
    }

    void push(const std::shared_ptr<platform::ViewController>& screen)
    {
        // The push is animated, so the clock must run before the new screen counts as settled.
        checkout->pushViewController(screen, true);
        time->runUntilIdle();
    }
    std::shared_ptr<platform::ViewController> top() const { return checkout->topViewController(); }
    // Gives null when the top screen is of another type, so callers check the result before using
    // it.
    template <class T> std::shared_ptr<T> topAs() const { return std::dynamic_pointer_cast<T>(top()); }
    // An empty optional means that no toast is showing, which differs from a toast with empty
    // text.
    static std::optional<std::string> toastText()
    {
        const auto toast = platform::testing::ScreenDriver::currentToast();
        return toast ? std::optional(toast->message()) : std::nullopt;
    }

    // First among the members, so the clock is created before the network, engines and screens and
    // outlives them all.
    platform::testing::VirtualTime time;
    platform::testing::FakeNetwork network;
    platform::testing::ScriptedWebEngine::Scope engines;
    platform::testing::ScreenDriver screens;
    std::shared_ptr<platform::ViewController> host = std::make_shared<platform::ViewController>();
    // Stands in for the root controller at the bottom of the checkout's stack.
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    // Stays null until the constructor body creates it around root.
    std::shared_ptr<platform::NavigationController> checkout;

private:
    // Although declared last, it is in place before the constructor body runs, so the gateway
    // addresses are already fixed when the checkout is presented.
    GatewaySettingsScope settings_;
};

} // namespace tarnwick::testing
