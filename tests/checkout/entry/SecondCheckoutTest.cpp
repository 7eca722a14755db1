/*
 * Checks that a checkout opened while another is showing is dropped with a warning and leaves the
 * open one untouched. The test opens one with the real first screen, tries three more from
 * different openers, then finishes the first and opens another. The harness supplies the host's
 * screens, the network and the time, so the test itself answers the session request and decides
 * when waiting work runs.
 */
#include "../session/SessionTestSupport.h"
#include "checkout/entry/CheckoutStoryboard.h"
#include "checkout/host/Constants.h"
#include "checkout/host/Logger.h"
#include "checkout/host/color.h"
#include "checkout/session/FirstWorkingScreen.h"
#include "checkout/session/KovViewController.h"
#include "checkout/session/TimeProgress.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/net/HttpResponse.h"
#include "platform/testing/ConsoleCapture.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Storyboard.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::Json;
    using platform::ModalPresentationStyle;
    using platform::NavigationController;
    using testing::CheckoutHarness;

    // Fills the PaymentOptionsView scene with a bare controller that also counts as a
    // FirstWorkingScreen, so the session can move on without the real options screen.
    class StandInChooser : public platform::ViewController, public FirstWorkingScreen { };

    class HostCallback : public PayWithTarnwickCallback {
    public:
        // Keeps every result in order, so a checkout that reported twice would show up as a size
        // of 2.
        void KovCallback(const Json& data) override { results.push_back(data); }
        std::vector<Json> results;
    };

    const std::string startedReply = R"({"status":true,"data":{"access_key":"AK-7","enable_debit":1}})";
    // Ends with a newline because it is compared with the complete console text, not searched for
    // in it.
    const std::string droppedWarning
        = "PayWithTarnwick:invokePaymentOptionsView:a checkout is already open; this one is not opened and reports no result\n";

    class SecondCheckoutTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            CheckoutStoryboard::registerScenes();
            // The real first screen, also where another test left a stand-in's place empty.
            platform::Storyboard::registerScene<KovViewController>(Constants::storyBoardName, "KovViewController");
            platform::Storyboard::registerScene<StandInChooser>(Constants::storyBoardName, "PaymentOptionsView");
            PayWithTarnwick::setUp(host);
        }
        void TearDown() override
        {
            platform::Storyboard::unregisterScene(Constants::storyBoardName, "PaymentOptionsView");
            // The timer belongs to a shared object, so one started by this test's session would
            // otherwise run on into later tests.
            TimeProgress::timeProgress().setTimerInvalidate();
            PayWithTarnwick::setUp(nullptr);
            color::barTintColor = savedTint_;
        }

        // Null when the host screen presents nothing, which is how the test recognises a closed
        // checkout.
        std::shared_ptr<NavigationController> shownCheckout() const
        {
            return std::dynamic_pointer_cast<NavigationController>(harness.hostScreen->presentedViewController());
        }
        // Counts all requests sent so far. Opening a checkout sends one, so a count that stays at
        // 1 shows that the dropped calls started no session.
        std::size_t sessionRequests() const { return harness.network.http().requests().size(); }

        CheckoutHarness harness;
        std::shared_ptr<HostCallback> host = std::make_shared<HostCallback>();

    private:
        // Read when the fixture is constructed, before SetUp and before any checkout can copy the
        // bar's tint over it.
        platform::Color savedTint_ = color::barTintColor;
    };

    TEST_F(SecondCheckoutTest, ASecondCheckoutWhileOneIsOpenIsDroppedWithAWarningAndTheOpenOneReportsOnce)
    {
        const auto first = CheckoutHarness::payment();
        PayWithTarnwick::invokePaymentOptionsView(first, harness.hostScreen);
        const auto checkout = shownCheckout();
        ASSERT_NE(checkout, nullptr);
        const auto root = std::dynamic_pointer_cast<KovViewController>(checkout->viewControllers().front());
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(sessionRequests(), 1U);
        // Taken after the first checkout has opened, so it already includes whatever that opening
        // copied. The bar then turns red, and a dropped call that still copied colours would be
        // caught.
        const platform::Color tintBefore = color::barTintColor;

        // From the host's presented screen, from no screen (the key window's root) and from the checkout's
        // own screen: each is dropped before it changes anything. Debug lines off, so only warnings show.
        const std::vector<std::shared_ptr<platform::ViewController>> openers { harness.hostScreen, nullptr, root };
        platform::NavigationBar::appearance().barTintColor = platform::Color::rgba(1, 0, 0);
        Logger::enableLog(false);
        platform::testing::ConsoleCapture console;
        for (const auto& opener : openers) {
            PayWithTarnwick::invokePaymentOptionsView(CheckoutHarness::payment(), opener);
            // take() also empties the capture, so each pass sees only its own warning.
            EXPECT_EQ(console.take(), droppedWarning);
        }
        Logger::enableLog(true);
        EXPECT_EQ(shownCheckout(), checkout);
        EXPECT_EQ(checkout->viewControllers().size(), 1U);
        EXPECT_EQ(root->payment, first);
        EXPECT_EQ(sessionRequests(), 1U);
        EXPECT_EQ(color::barTintColor, tintBefore);
        // The opener without a screen is the one that could change this: with no checkout open, it
        // switches the root to overFullScreen.
        EXPECT_EQ(harness.hostRoot->modalPresentationStyle(), ModalPresentationStyle::fullScreen);

        // The open checkout goes on and ends with its one result.
        ASSERT_TRUE(harness.network.http().answer(platform::HttpResponse::answer(200, startedReply), "/webservice/initiateLink"));
        // Lets the session reply be handled before the result is handed in.
        harness.time->runUntilIdle();
        root->transactionResponse(R"({"txnid":"T-1"})", StaticDataModel::TXN_SUCCESS_CODE);
        // Runs the work still waiting after the result, so that the dismissal is finished when it
        // is checked.
        harness.time->runUntilIdle();
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(StaticDataModel::TXN_SUCCESS_CODE));
        EXPECT_EQ(shownCheckout(), nullptr);

        // Once it has closed, the next checkout opens, and nothing is said.
        PayWithTarnwick::invokePaymentOptionsView(CheckoutHarness::payment(), harness.hostScreen);
        EXPECT_NE(shownCheckout(), nullptr);
        // The old stack is still held by `checkout`, so the new one cannot share its address and
        // differing pointers really mean a new checkout.
        EXPECT_NE(shownCheckout(), checkout);
        // Logging is on again and debug lines may appear, so only the warning's wording is ruled
        // out, not all output.
        EXPECT_EQ(console.take().find("already open"), std::string::npos);
    }

} // namespace
} // namespace tarnwick
