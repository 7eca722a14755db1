/*
 * Follows a checkout that has no host window to appear over, from the window it opens for itself
 * to that window's closing. Results arrive through the C callback, whose context pointer leads
 * back to the fixture, where each is stored with a note of whether the window was still showing.
 * The tests keep to one order: open, start the session through openedInItsOwnWindow, end the
 * checkout, then run the virtual time so the window can go. The window is held weakly, so the
 * tests can also tell when it has been released.
 */
#include "../session/SessionTestSupport.h"
#include "checkout/entry/CheckoutStoryboard.h"
#include "checkout/host/Constants.h"
#include "checkout/session/FirstWorkingScreen.h"
#include "checkout/session/KovViewController.h"
#include "checkout/session/TimeProgress.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "paywithtarnwick/paywithtarnwick_c.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace tarnwick {
namespace {

    using platform::HttpResponse;
    using platform::Json;
    using platform::testing::ScreenDriver;
    using testing::CheckoutHarness;
    using S = StaticDataModel;

    class StandInChooser : public platform::ViewController, public FirstWorkingScreen { };

    const std::string startedReply = R"({"status":true,"data":{"access_key":"AK-7","enable_debit":1}})";

    void openThroughTheCInterface()
    {
        tarnwick_payment* payment
            = tarnwick_payment_init_with_customer_data(R"({"txnid":"T-1","amount":"100","pay_mode":"test"})");
        // The null screen leaves the choice of presenter to the library. The handle is released
        // straight after the call, so the checkout must keep whatever it needs of the payment by
        // itself.
        tarnwick_invoke_payment_options_view(payment, nullptr);
        tarnwick_payment_release(payment);
    }

    // A host with no window to present the checkout over (or one the C interface cannot reach); it
    // hears its results through the C interface, whichever interface opened the checkout.
    class WindowOfItsOwnTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            CheckoutStoryboard::registerScenes();
            platform::Storyboard::registerScene<KovViewController>(Constants::storyBoardName, "KovViewController");
            platform::Storyboard::registerScene<StandInChooser>(Constants::storyBoardName, "PaymentOptionsView");
            // The context is a bare pointer to this fixture. TearDown therefore clears the
            // callback, or a late result would be written into a destroyed object.
            tarnwick_set_up_with_kov_callback(&WindowOfItsOwnTest::heard, this);
        }
        void TearDown() override
        {
            platform::Storyboard::unregisterScene(Constants::storyBoardName, "PaymentOptionsView");
            TimeProgress::timeProgress().setTimerInvalidate();
            PayWithTarnwick::setUp(nullptr);
        }

        static void heard(const char* resultJson, void* context)
        {
            auto& test = *static_cast<WindowOfItsOwnTest*>(context);
            // Text that does not parse is stored as an empty Json, so it still counts as a result
            // and then fails the checks on its contents.
            test.results.push_back(Json::parse(resultJson).value_or(Json()));
            const auto shown = test.window.lock();
            // A window that is already gone gives a null lock and is recorded as not shown.
            test.windowShownAtResult.push_back(shown && shown->isVisible());
            // Empties onResult before running it, because the action may open a checkout that
            // reports in turn. Each action thus runs once, even if this function is entered again
            // from within it.
            if (test.onResult)
                std::exchange(test.onResult, {})();
        }

        // The checkout that has just opened in a window of its own, once its session has started; the
        // window is kept weakly in `window`.
        std::shared_ptr<KovViewController> openedInItsOwnWindow()
        {
            // Gives null when there is no key window, when the key window is the host's, when its
            // root presents no navigation stack, or when no session request is waiting to be
            // answered. Callers therefore need only one null check to know that the checkout is
            // open and its request was answered.
            const auto key = platform::Application::shared().keyWindow();
            window = key;
            if (!key || key == hostWindow)
                return nullptr;
            const auto checkout
                = std::dynamic_pointer_cast<platform::NavigationController>(key->rootViewController()->presentedViewController());
            if (!checkout || !network.http().answer(HttpResponse::answer(200, startedReply), "/webservice/initiateLink"))
                return nullptr;
            time->runUntilIdle();
            return std::dynamic_pointer_cast<KovViewController>(checkout->viewControllers().front());
        }

        // Members are destroyed in reverse order, so the virtual time outlives the network and the
        // screens declared after it.
        platform::testing::VirtualTime time;
        platform::testing::FakeNetwork network;
        ScreenDriver screens;
        std::shared_ptr<platform::Window> hostWindow;
        // Weak so that the fixture does not keep the window alive; expired() then tells whether
        // anything else does.
        std::weak_ptr<platform::Window> window;
        std::vector<Json> results;
        std::vector<bool> windowShownAtResult;
        // What the host does when it hears the next result.
        std::function<void()> onResult;

    private:
        testing::GatewaySettingsScope settings_;
    };

    TEST_F(WindowOfItsOwnTest, WithNoWindowToPresentOverTheCheckoutOpensInOneOfItsOwnThatClosesAfterTheResult)
    {
        // Three cases have no key window, reached with and without a screen and through both
        // interfaces. In the fourth the host has one, but the C call still has to open a window of
        // its own.
        const struct {
            const char* opener;
            bool hostHasAWindow;
            std::function<void()> open;
        } cases[] = {
            { "C++, no key window, no screen", false,
                [] { PayWithTarnwick::invokePaymentOptionsView(CheckoutHarness::payment(), nullptr); } },
            { "C++, no key window, a screen of no window", false,
                [] {
                    // This controller belongs to no window, so passing a screen does not help to
                    // find a presenter.
                    PayWithTarnwick::invokePaymentOptionsView(
                        CheckoutHarness::payment(), std::make_shared<platform::ViewController>());
                } },
            { "C, no key window", false, openThroughTheCInterface },
            { "C, the host's key window", true, openThroughTheCInterface },
        };
        for (const auto& c : cases) {
            // Cleared for each case so the expected count of 1 refers to this checkout alone.
            results.clear();
            windowShownAtResult.clear();
            hostWindow = c.hostHasAWindow ? screens.show(std::make_shared<platform::ViewController>()) : nullptr;
            // Also needed when hostWindow is null, since it removes any key window left from the
            // case before.
            platform::Application::shared().setKeyWindow(hostWindow);

            c.open();
            const auto kov = openedInItsOwnWindow();
            ASSERT_NE(kov, nullptr) << c.opener;
            const auto shown = window.lock();
            EXPECT_TRUE(shown->isVisible()) << c.opener;
            EXPECT_EQ(shown->title(), "Pay with Tarnwick") << c.opener;
            EXPECT_EQ(shown->bounds().width(), 375) << c.opener;
            if (hostWindow) {
                // The host's root must present nothing, which shows that the checkout did not use
                // the host's window.
                EXPECT_EQ(hostWindow->rootViewController()->presentedViewController(), nullptr) << c.opener;
            }

            kov->transactionResponse(R"({"txnid":"T-1"})", S::TXN_SUCCESS_CODE);
            // Checked before time runs, so the result has to arrive within the transactionResponse
            // call itself.
            ASSERT_EQ(results.size(), 1U) << c.opener;
            EXPECT_EQ(results[0]["result"], Json(S::TXN_SUCCESS_CODE)) << c.opener;
            EXPECT_EQ(results[0]["payment_response"]["txnid"], Json("T-1")) << c.opener;
            EXPECT_EQ(windowShownAtResult, std::vector<bool> { true }) << c.opener;
            // The key window is already the host's again, or none if the host has none, while the
            // checkout's window is still waiting to close.
            EXPECT_EQ(platform::Application::shared().keyWindow(), hostWindow) << c.opener;
            time->runUntilIdle();
            EXPECT_FALSE(shown->isVisible()) << c.opener;
            // Closing the window after a finished payment must not add a second result, such as a
            // cancellation.
            EXPECT_EQ(results.size(), 1U) << c.opener;
        }
        // The strong references `shown` and `kov` ended with the last pass of the loop, so a
        // window still alive here would be held by something else.
        EXPECT_TRUE(window.expired()) << "nothing holds the last window once it has closed";
    }

    TEST_F(WindowOfItsOwnTest, ClosingItsWindowCancelsAndTheNextCheckoutFromTheResultOpensInAFreshOne)
    {
        PayWithTarnwick::invokePaymentOptionsView(CheckoutHarness::payment(), nullptr);
        ASSERT_NE(openedInItsOwnWindow(), nullptr);
        // Kept separately because the later call to openedInItsOwnWindow points `window` at the
        // next one.
        const std::weak_ptr<platform::Window> first = window;

        // Closing does not end the checkout at once: it raises the same question as a
        // cancellation, and the window stays until that is answered and the gateway has replied.
        first.lock()->performClose();
        const auto alert = ScreenDriver::presentedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), "Do you really want to cancel the transaction?");
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        time->runUntilIdle();
        EXPECT_TRUE(first.lock()->isVisible()) << "the gateway is told first";
        EXPECT_TRUE(results.empty());

        // The host opens its next checkout as soon as it hears how this one ended.
        onResult = [] { PayWithTarnwick::invokePaymentOptionsView(CheckoutHarness::payment(), nullptr); };
        // Answering the cancel request releases the result. The callback then opens the next
        // checkout from inside the report of the first.
        ASSERT_TRUE(network.http().answer(
            HttpResponse::answer(200, R"({"status":true,"final_response":{"status":"cancelled"}})"),
            "/webservice/retryCancelled"));
        time->runUntilIdle();
        ASSERT_EQ(results.size(), 1U);
        EXPECT_EQ(results[0]["result"], Json(S::TXN_USERCANCELLED_CODE));
        // The first window must be gone even though another checkout was opened before it had
        // closed.
        EXPECT_TRUE(first.expired());

        const auto next = openedInItsOwnWindow();
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(window.lock()->isVisible());
        EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr) << "closing the first window asks the next checkout nothing";
        // Still 1: the new checkout has only started, and the closing of the first window is not
        // reported again.
        EXPECT_EQ(results.size(), 1U);
    }

} // namespace
} // namespace tarnwick
