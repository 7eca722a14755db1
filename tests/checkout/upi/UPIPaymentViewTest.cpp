#include "../modes/ModesTestSupport.h"
#include "checkout/upi/UPIPaymentView.h"
#include "checkout/upi/UPIScenes.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::HttpResponse;
    using testing::ModesHarness;
    using S = StaticDataModel;

    const HttpResponse accepted = HttpResponse::answer(200, R"({"status":true,"message":"Approve the request in your UPI app"})");
    const HttpResponse pending = HttpResponse::answer(200, R"({"status":"pending"})");
    const HttpResponse failedPoll = HttpResponse::failure("The request timed out.");
    const HttpResponse paid = HttpResponse::answer(200, R"({"status":"true","payment_response":{"status":"success","txnid":"T-1"}})");
    const HttpResponse declined = HttpResponse::answer(200, R"({"status":true,"payment_response":{"status":"failure"}})");
    const HttpResponse withdrawn = HttpResponse::answer(200, R"({"status":"true","payment_response":{"status":"userCancelled"}})");

    class UPIPaymentViewTest : public ::testing::Test {
    protected:
        UPIPaymentViewTest() { UPIScenes::registerScenes(); }

        void open(bool online = true)
        {
            harness.network.setReachable(online);
            screen = std::make_shared<UPIPaymentView>();
            screen->payment = ModesHarness::payment("{}");
            screen->payment->selected_coupon = { 3, 7 };
            screen->paymentCallback = callback;
            screen->upiAdd = " asha@upi ";
            screen->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
            harness.checkout->present(screen, true);
            harness.time->runUntilIdle();
        }
        std::size_t sent(const std::string& path) const
        {
            std::size_t count = 0;
            for (const auto& request : harness.network.http().requests())
                count += request.url.text().find(path) != std::string::npos ? 1 : 0;
            return count;
        }
        std::size_t polls() const { return sent("/upi/checkStatus"); }
        bool answer(const HttpResponse& response, const std::string& path)
        {
            const bool answered = harness.network.http().answer(response, path);
            harness.time->runUntilIdle();
            return answered;
        }
        bool answerPoll(const HttpResponse& response) { return answer(response, "/upi/checkStatus"); }
        bool shown() const { return harness.checkout->presentedViewController() == screen; }
        void acceptCollect()
        {
            ASSERT_TRUE(answer(accepted, "/webservice/submitInitiatePayment"));
        }

        ModesHarness harness;
        std::shared_ptr<testing::RecordingCallBack> callback = std::make_shared<testing::RecordingCallBack>();
        std::shared_ptr<UPIPaymentView> screen;
    };

    TEST_F(UPIPaymentViewTest, TheCollectRequestCarriesTheAddressAsTypedAndTheCoupons)
    {
        open();
        EXPECT_FALSE(screen->btnCancelButton.lock()->isEnabled());
        EXPECT_TRUE(screen->activityIndicator.lock()->isAnimating());
        const auto requests = harness.network.http().requests();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].url.text(), ModesHarness::testBase + "/webservice/submitInitiatePayment");
        EXPECT_EQ(requests[0].body,
            "paymentoption=upiview&access_key=AK-7&upiVA=+asha%40upi+&selected_coupon=%5B3%2C+7%5D&userAgent=userAgent"
            "&device=ios&ismobile=1");
        acceptCollect();
        EXPECT_TRUE(screen->btnCancelButton.lock()->isEnabled());
        EXPECT_EQ(screen->lblSendingRequest.lock()->text(), "Approve the request in your UPI app");
    }

    TEST_F(UPIPaymentViewTest, PollsOneAndAHalfSecondsAfterAcceptanceThenTwoSecondsAfterEachReply)
    {
        open();
        acceptCollect();
        harness.time->advance(1.4);
        EXPECT_EQ(polls(), 0U);
        harness.time->advance(0.1);
        EXPECT_EQ(polls(), 1U);
        EXPECT_EQ(screen->exceptionCount, 1);
        for (int reply = 0; reply < 5; ++reply) {
            ASSERT_TRUE(answerPoll(pending));
            harness.time->advance(1.9);
            EXPECT_EQ(polls(), 1U + reply);
            harness.time->advance(0.1);
            EXPECT_EQ(polls(), 2U + reply);
        }
        EXPECT_TRUE(callback->reports.empty());
        ASSERT_TRUE(answerPoll(paid));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_SUCCESS_CODE);
        EXPECT_EQ(platform::Json::parse(callback->reports[0].data)->compact(), R"({"status":"success","txnid":"T-1"})");
        EXPECT_FALSE(shown());
        harness.time->advance(10);
        EXPECT_EQ(polls(), 6U);
    }

    TEST_F(UPIPaymentViewTest, TheThirdFailedPollEndsThePaymentWithAServerError)
    {
        open();
        acceptCollect();
        harness.time->advance(1.5);
        const HttpResponse sequence[] = { failedPoll, pending, pending, failedPoll, pending };
        for (const auto& reply : sequence) {
            ASSERT_TRUE(answerPoll(reply));
            harness.time->advance(2);
        }
        EXPECT_TRUE(callback->reports.empty());
        ASSERT_TRUE(answerPoll(failedPoll));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_ERROR_SERVER_ERROR_CODE);
        EXPECT_EQ(callback->reports[0].data, "The request timed out.");
        harness.time->advance(10);
        EXPECT_EQ(polls(), 6U);
    }

    TEST_F(UPIPaymentViewTest, AFinalReplyThatIsNoSuccessIsAFailedPayment)
    {
        open();
        acceptCollect();
        harness.time->advance(1.5);
        ASSERT_TRUE(answerPoll(declined));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_FAILED_CODE);
    }

    TEST_F(UPIPaymentViewTest, AWithdrawalBeforeTheFirstPollEndsThePollingAndReportsTheCancellation)
    {
        open();
        acceptCollect();
        screen->btnCancel(nullptr);
        harness.time->advance(5);
        EXPECT_EQ(polls(), 0U);
        ASSERT_TRUE(answer(withdrawn, "/upi/cancelupi"));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_UPI_CANCELLED_CODE);
        EXPECT_EQ(platform::Json::parse(callback->reports[0].data)->compact(), R"({"status":"userCancelled"})");
        EXPECT_FALSE(shown());
    }

    TEST_F(UPIPaymentViewTest, AFinalPollReplyDuringTheWithdrawalDecidesAndTheWithdrawalReportsNothing)
    {
        open();
        acceptCollect();
        harness.time->advance(1.5);
        ASSERT_EQ(polls(), 1U);
        screen->btnCancel(nullptr);
        ASSERT_TRUE(answerPoll(paid));
        ASSERT_TRUE(answer(withdrawn, "/upi/cancelupi"));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_SUCCESS_CODE);
    }

    TEST_F(UPIPaymentViewTest, APendingReplyDuringTheWithdrawalSendsNoFurtherPoll)
    {
        open();
        acceptCollect();
        harness.time->advance(1.5);
        screen->btnCancel(nullptr);
        ASSERT_TRUE(answerPoll(pending));
        harness.time->advance(10);
        EXPECT_EQ(polls(), 1U);
        ASSERT_TRUE(answer(HttpResponse::answer(200, R"({"status":false,"error":"Already paid"})"), "/upi/cancelupi"));
        EXPECT_EQ(ModesHarness::toastText(), "Already paid");
        EXPECT_TRUE(shown());
        harness.time->advance(1.5);
        EXPECT_FALSE(shown());
        EXPECT_TRUE(callback->reports.empty());
    }

    TEST_F(UPIPaymentViewTest, ClosingTheScreenWhileAPollIsOutEndsThePolling)
    {
        open();
        acceptCollect();
        harness.time->advance(1.5);
        screen->dismiss(false);
        harness.time->runUntilIdle();
        ASSERT_TRUE(answerPoll(pending));
        harness.time->advance(10);
        EXPECT_EQ(polls(), 1U);
        EXPECT_TRUE(callback->reports.empty());
    }

    TEST_F(UPIPaymentViewTest, ARefusedOrFailedCollectRequestClosesTheScreenWithoutAReport)
    {
        const struct {
            HttpResponse reply;
            std::string toast;
        } rows[] = {
            { HttpResponse::answer(200, R"({"status":"True","error":"Invalid VPA"})"), "Invalid VPA" },
            { HttpResponse::answer(200, R"({"status":1})"), "" },
            { HttpResponse::answer(200, "[]"), "The UPI request could not be sent" },
            { HttpResponse::answer(200, "42"), "The data couldn't be read because it isn't in the correct format." },
            { HttpResponse::failure("Could not connect to the server."), "Could not connect to the server." },
        };
        for (const auto& row : rows) {
            open();
            ASSERT_TRUE(answer(row.reply, "/webservice/submitInitiatePayment"));
            EXPECT_EQ(ModesHarness::toastText(), row.toast);
            EXPECT_TRUE(shown());
            harness.time->advance(1.5);
            EXPECT_FALSE(shown());
            harness.time->advance(10);
            EXPECT_EQ(polls(), 0U);
        }
        EXPECT_TRUE(callback->reports.empty());
    }

    TEST_F(UPIPaymentViewTest, OfflineNothingIsSentAndCancelOnlySaysSo)
    {
        open(false);
        EXPECT_TRUE(harness.network.http().requests().empty());
        EXPECT_EQ(ModesHarness::toastText(), "No Internet Connection!");
        screen->btnCancel(nullptr);
        EXPECT_TRUE(harness.network.http().requests().empty());
        EXPECT_TRUE(shown());
    }

} // namespace
} // namespace tarnwick
