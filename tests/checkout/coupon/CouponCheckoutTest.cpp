/*
 * Runs a checkout from the host's call into PayWithTarnwick to the one result the host gets back.
 * SetUp answers the session request with coupons, so each test starts on the coupon screen; the
 * tests then end the checkout from that screen, from the chooser above it, or by taking the screen
 * off the stack. They share one final check: a single cancellation, the checkout gone and the
 * host's screen still open.
 */
#include "../session/SessionTestSupport.h"
#include "checkout/entry/CheckoutStoryboard.h"
#include "checkout/coupon/CouponViewController.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/session/TimeProgress.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/net/HttpResponse.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::HttpResponse;
    using platform::Json;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::CheckoutHarness;

    // Keeps each result instead of the last one, so a second cancellation would show up in the
    // count.
    class Results : public PayWithTarnwickCallback {
    public:
        void KovCallback(const Json& data) override { results.push_back(data); }
        std::vector<Json> results;
    };

    // isCoupon stands inside data, while the coupons themselves are a list beside it.
    const std::string couponSession = R"({"status":true,"data":{"access_key":"AK-9","isCoupon":true,"amount":500,
        "cashback_percentage":10,"enable_net_banking":1},"coupons":[{"id":3,"amount":20},{"id":7,"amount":30}]})";

    // A whole checkout with its real root controller, whose session offers coupons. Like a host, the test
    // keeps no reference to the checkout's screens: what the checkout closes is gone.
    class CouponCheckoutTest : public ::testing::Test {
    protected:
        // The scenes, the host and the session answer are in place before the checkout is invoked.
        // A failed ASSERT here keeps GoogleTest from running the test body, which uses the coupon
        // screen without a check.
        void SetUp() override
        {
            CheckoutStoryboard::registerScenes();
            PayWithTarnwick::setUp(host);
            payment = CheckoutHarness::payment();
            harness.network.http().respond("/webservice/initiateLink", HttpResponse::answer(200, couponSession));
            PayWithTarnwick::invokePaymentOptionsView(payment, harness.hostScreen);
            harness.time->runUntilIdle();
            ASSERT_NE(top<CouponViewController>(), nullptr);
            ScreenDriver::layout(*top<CouponViewController>());
        }
        // Null once the host screen presents nothing, which is how the tests see that the checkout
        // has closed.
        std::shared_ptr<platform::NavigationController> checkout() const
        {
            return std::dynamic_pointer_cast<platform::NavigationController>(harness.hostScreen->presentedViewController());
        }
        template <class T> std::shared_ptr<T> top() const
        {
            const auto stack = checkout();
            return stack ? std::dynamic_pointer_cast<T>(stack->topViewController()) : nullptr;
        }
        void expectOneCancellationAndClosed()
        {
            ASSERT_EQ(host->results.size(), 1U);
            EXPECT_EQ(host->results[0]["result"].string(), StaticDataModel::TXN_USERCANCELLED_CODE);
            EXPECT_EQ(host->results[0]["payment_response"]["status"].string(), "userCancelled");
            EXPECT_EQ(checkout(), nullptr);
            EXPECT_TRUE(harness.hostScreenIsOpen());
        }
        void TearDown() override
        {
            // The timer and the host are reached through static calls and would outlast the
            // fixture, so both are cleared for the next test.
            TimeProgress::timeProgress().setTimerInvalidate();
            PayWithTarnwick::setUp(nullptr);
        }
        // Confirms the cancel question and lets the gateway answer the cancel request.
        void confirmCancel()
        {
            harness.network.http().respond("/webservice/retryCancelled",
                HttpResponse::answer(200, R"({"status":true,"final_response":{"status":"userCancelled"}})"));
            ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
            harness.time->runUntilIdle();
        }

        CheckoutHarness harness;
        std::shared_ptr<Results> host = std::make_shared<Results>();
        std::shared_ptr<Payment> payment;
    };

    TEST_F(CouponCheckoutTest, CancelOnTheCouponScreenGivesTheHostOneResultAndClosesOnlyTheCheckout)
    {
        EXPECT_EQ(top<CouponViewController>()->payment, payment);
        ControlDriver::tap(*top<CouponViewController>()->btnCancel.lock());
        confirmCancel();
        expectOneCancellationAndClosed();
    }

    TEST_F(CouponCheckoutTest, CancelFromTheChooserAboveTheCouponsGivesOneResultToo)
    {
        // The coupon screen stays on the stack under the chooser, so two screens close together
        // and the host must still hear only once.
        top<CouponViewController>()->btnProceedPay(nullptr);
        harness.time->runUntilIdle();
        ASSERT_NE(top<PaymentOptionsView>(), nullptr);
        top<PaymentOptionsView>()->cancelTransaction(nullptr);
        confirmCancel();
        expectOneCancellationAndClosed();
    }

    TEST_F(CouponCheckoutTest, TakenOffTheStackByAnyRoadTheCouponScreenEndsTheCheckout)
    {
        // No question is answered on this road, so the cancel answer is registered here and
        // confirmCancel is not used. Popping to the first controller removes the coupon screen
        // above it.
        harness.network.http().respond("/webservice/retryCancelled",
            HttpResponse::answer(200, R"({"status":true,"final_response":{"status":"userCancelled"}})"));
        checkout()->popToViewController(*checkout()->viewControllers().front(), false);
        harness.time->runUntilIdle();
        expectOneCancellationAndClosed();
    }

} // namespace
} // namespace tarnwick
