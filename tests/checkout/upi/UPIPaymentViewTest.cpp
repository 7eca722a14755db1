/*
 * Drives the UPI collect screen against a scripted network and a hand-moved clock, and checks
 * which requests leave, what the screen shows and which outcome the host hears. A typical test
 * opens the screen, answers its collect request, advances the clock to the first status poll, then
 * answers polls and withdrawals by path in the order under test. Network history, clock, follows
 * and host callback live in the fixture and carry over from one table row to the next within a
 * test, so looping tests clear reports, answer leftovers or restart the session between rows.
 * Answers must come after the request they are meant for has gone out, since the helpers report
 * failure when nothing is waiting.
 */
#include "../modes/ModesTestSupport.h"
#include "checkout/upi/UPICollectLife.h"
#include "checkout/upi/UPIPaymentView.h"
#include "checkout/upi/UPIScenes.h"
#include "checkout/session/PaymentFollows.h"
#include "checkout/session/TimeProgress.h"
#include "checkout/session/sessionExpireView.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::HttpResponse;
    using platform::testing::ControlDriver;
    using testing::ModesHarness;
    using S = StaticDataModel;

    // Here the outer status is a JSON boolean, while `paid` and `withdrawn` carry the string
    // "true"; between them the replies cover both spellings the screen must read as a yes. The
    // message replaces the text on the sending label.
    const HttpResponse accepted = HttpResponse::answer(200, R"({"status":true,"message":"Approve the request in your UPI app"})");
    // A status that is neither true nor "true" leaves the payment open, so the screen polls again.
    const HttpResponse pending = HttpResponse::answer(200, R"({"status":"pending"})");
    // A transport failure with no HTTP reply at all. Its text matters: when failed polls end the
    // payment, this string becomes the data of the report.
    const HttpResponse failedPoll = HttpResponse::failure("The request timed out.");
    const HttpResponse paid = HttpResponse::answer(200, R"({"status":"true","payment_response":{"status":"success","txnid":"T-1"}})");
    // The outer status says the reply is final and the inner one says how it ended, so this is a
    // finished payment that failed, not a pending one.
    const HttpResponse declined = HttpResponse::answer(200, R"({"status":true,"payment_response":{"status":"failure"}})");
    // Serves both as the answer to a withdrawal and as the answer to a poll, because either can
    // bring the news that the request has ended.
    const HttpResponse withdrawn = HttpResponse::answer(200, R"({"status":"true","payment_response":{"status":"userCancelled"}})");

    // Holds one checkout with its fake network and clock per test, and the helpers that move a
    // screen from one stage to the next. GoogleTest builds a new fixture for each test, so nothing
    // carries over between tests, only between rows of one test.
    class UPIPaymentViewTest : public ::testing::Test {
    protected:
        // Runs after the harness member is built and before a test body can call `open`, so the
        // scenes are registered by the time a screen is presented.
        UPIPaymentViewTest() { UPIScenes::registerScenes(); }

        // Puts a new screen on the checkout, replacing the one in `screen`, and lets its loading
        // finish. When online, the collect request is out and unanswered on return, unless a reply
        // was scripted beforehand. A test that needs the previous screen afterwards must take its
        // own pointer first.
        void open(bool online = true, const std::string& mode = "test")
        {
            // Set before the screen is presented, because the screen decides while loading whether
            // to send. Coming back online later does not make it send.
            harness.network.setReachable(online);
            // Taken before the presentation, which itself sends the collect request; taken
            // afterwards, that request would be missing from the counts.
            firstRequest = harness.network.http().requests().size();
            screen = std::make_shared<UPIPaymentView>();
            screen->payment = ModesHarness::payment("{}", mode);
            // Two coupons show the list format in the body: they travel as "[3, 7]",
            // percent-encoded to %5B3%2C+7%5D.
            screen->payment->selected_coupon = { 3, 7 };
            screen->paymentCallback = callback;
            // The surrounding spaces are intended: the tests expect them in the request body as
            // plus signs, which proves that the address is not trimmed.
            screen->upiAdd = " asha@upi ";
            // One object is shared by successive screens of a test, so a request followed after
            // its screen closed and a newer screen's request meet in the same place.
            screen->paymentFollows = follows;
            screen->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
            harness.checkout->present(screen, true);
            harness.time->runUntilIdle();
        }
        // Counts requests sent since the last `open`, answered or not, whose URL contains the
        // path. A count therefore does not drop when a reply arrives, and a match on the path
        // works for the test and live addresses alike.
        std::size_t sent(const std::string& path) const
        {
            const auto requests = harness.network.http().requests();
            std::size_t count = 0;
            // Starts at the mark left by `open`. With 4 requests in the history before it and 2
            // after, only indexes 4 and 5 are examined.
            for (std::size_t i = firstRequest; i < requests.size(); ++i)
                count += requests[i].url.text().find(path) != std::string::npos ? 1 : 0;
            return count;
        }
        std::size_t polls() const { return sent("/upi/checkStatus"); }
        // Answers a waiting request on this path and runs the work that the reply sets off,
        // without moving the clock on by a chosen time. Timers started by the reply are thus
        // measured from this moment. The result is false when nothing was waiting, which is why
        // callers wrap it in ASSERT_TRUE.
        bool answer(const HttpResponse& response, const std::string& path)
        {
            const bool answered = harness.network.http().answer(response, path);
            harness.time->runUntilIdle();
            return answered;
        }
        bool answerPoll(const HttpResponse& response) { return answer(response, "/upi/checkStatus"); }
        bool answerWithdrawal(const HttpResponse& response) { return answer(response, "/upi/cancelupi"); }
        // Accepted, and the first poll out.
        void reachFirstPoll()
        {
            open();
            acceptCollect();
            harness.time->advance(1.5);
            // A fatal assertion leaves just this helper, not the calling test, so a failure here
            // is followed by further failures in the caller; the first one is the one to read.
            ASSERT_EQ(polls(), 1U);
        }
        // The next poll goes out exactly `seconds` from now, not a tenth of a second earlier.
        void expectPollAfter(double seconds)
        {
            // The count is relative, so the helper works at any stage of the polling. For 2.0
            // seconds it moves 1.9, expects no change, moves 0.1 and expects exactly one more
            // poll. That poll is left unanswered for the caller.
            const std::size_t before = polls();
            harness.time->advance(seconds - 0.1);
            EXPECT_EQ(polls(), before) << "a poll went out early";
            harness.time->advance(0.1);
            EXPECT_EQ(polls(), before + 1) << "no poll went out in time";
        }
        // Answers what earlier screens left waiting, so that the next answers reach the screen now open.
        void drain()
        {
            // With no path given, whichever request is waiting gets the failure. Handling one
            // failure may send another request, so the loop runs the pending work each time and
            // stops when none is left.
            while (harness.network.http().answer(HttpResponse::failure("The request was cancelled.")))
                harness.time->runUntilIdle();
        }
        // The screen holds its views weakly, so this needs a loaded screen that still owns its
        // label. A label without text reads as an empty string.
        std::string sendingText() const { return screen->lblSendingRequest.lock()->text().value_or(""); }
        bool tapCancel() const { return ControlDriver::tap(*screen->btnCancelButton.lock()); }
        // Compares identity, not type, so a newer UPI screen does not count as this one. It needs
        // `screen` to be set: after a test has reset it, two null pointers would compare equal.
        bool shown() const { return harness.checkout->presentedViewController() == screen; }
        void acceptCollect()
        {
            // Fatal, since the stages after it make no sense if no collect request was waiting.
            ASSERT_TRUE(answer(accepted, "/webservice/submitInitiatePayment"));
        }

        ModesHarness harness;
        // The host's ordinary callback. Tests that close the window pass a second one to
        // `askToLeave`, and comparing the two shows where an outcome was delivered.
        std::shared_ptr<testing::RecordingCallBack> callback = std::make_shared<testing::RecordingCallBack>();
        // What the checkout's root controller owns: the screens while their requests may stand.
        std::shared_ptr<PaymentFollows> follows = std::make_shared<PaymentFollows>();
        // A strong reference, which by itself keeps a closed screen alive. Tests that check a
        // screen's release have to reset or replace it before looking at a weak pointer.
        std::shared_ptr<UPIPaymentView> screen;
        // Requests before the screen that `open` made are not its own.
        std::size_t firstRequest = 0;
    };

    TEST_F(UPIPaymentViewTest, TheCollectRequestCarriesTheAddressAsTypedAndTheCoupons)
    {
        open();
        // Until the gateway has answered there is nothing known to withdraw, so Cancel stays
        // disabled and the spinner runs.
        EXPECT_FALSE(screen->btnCancelButton.lock()->isEnabled());
        EXPECT_TRUE(screen->activityIndicator.lock()->isAnimating());
        const auto requests = harness.network.http().requests();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].url.text(), ModesHarness::testBase + "/webservice/submitInitiatePayment");
        // Form encoding turns spaces into plus signs and @ into %40, so " asha@upi " becomes
        // +asha%40upi+. The whole body is compared, which also fixes the order of the fields.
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
        // Stops a tenth of a second short of the delay, so that both a poll that is early and one
        // that is late would fail.
        harness.time->advance(1.4);
        EXPECT_EQ(polls(), 0U);
        harness.time->advance(0.1);
        EXPECT_EQ(polls(), 1U);
        // The counter already stands at 1 when the first poll goes out, although nothing has
        // failed. Do not read it as the number of failures so far.
        EXPECT_EQ(screen->exceptionCount, 1);
        // In round 0 one poll is counted at 1.9 seconds and two at 2.0; in round 4 it is five and
        // then six. Each wait starts at the reply to the previous poll.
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
        // The report carries the inner payment_response object, not the envelope around it.
        // Parsing and compacting it first keeps the comparison independent of white space.
        EXPECT_EQ(platform::Json::parse(callback->reports[0].data)->compact(), R"({"status":"success","txnid":"T-1"})");
        EXPECT_FALSE(shown());
        harness.time->advance(10);
        // Six is the first poll plus one for each of the five pending replies; ten more seconds
        // add none, so the final reply ended the chain.
        EXPECT_EQ(polls(), 6U);
    }

    // Failed polls are counted over the whole payment, not in a row. The replies are failed,
    // pending, pending, failed, pending, failed: the pending ones in between do not reset the
    // count, and the third failure ends the payment.
    TEST_F(UPIPaymentViewTest, TheThirdFailedPollEndsThePaymentWithAServerError)
    {
        open();
        acceptCollect();
        harness.time->advance(1.5);
        const HttpResponse sequence[] = { failedPoll, pending, pending, failedPoll, pending };
        for (const auto& reply : sequence) {
            ASSERT_TRUE(answerPoll(reply));
            // Brings out the next poll so that the next reply has a request to answer. Five rounds
            // after the first poll make six polls in all, the last one still waiting when the loop
            // ends.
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

    // Separates the two levels of the reply: a true outer status ends the polling, and an inner
    // status other than "success" then makes it a failure, with no retry.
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
        // Calls the button's handler directly, where other tests tap the control itself.
        screen->btnCancel(nullptr);
        // Five seconds go well past the 1.5 at which the first poll was due, so a timer left
        // running would show up here.
        harness.time->advance(5);
        EXPECT_EQ(polls(), 0U);
        ASSERT_TRUE(answer(withdrawn, "/upi/cancelupi"));
        ASSERT_EQ(callback->reports.size(), 1U);
        // The cancelled code, not the failed one: the outcome came from a withdrawal that the
        // customer asked for.
        EXPECT_EQ(callback->reports[0].status, S::TXN_UPI_CANCELLED_CODE);
        EXPECT_EQ(platform::Json::parse(callback->reports[0].data)->compact(), R"({"status":"userCancelled"})");
        EXPECT_FALSE(shown());
    }

    // A withdrawal does not recall a poll that is already out. Both replies can arrive, and the
    // first final one is the outcome.
    TEST_F(UPIPaymentViewTest, AFinalPollReplyDuringTheWithdrawalDecidesAndTheWithdrawalReportsNothing)
    {
        open();
        acceptCollect();
        harness.time->advance(1.5);
        ASSERT_EQ(polls(), 1U);
        screen->btnCancel(nullptr);
        ASSERT_TRUE(answerPoll(paid));
        // The withdrawal is still waiting and is answered after the payment was reported; this
        // late reply must not add a second report.
        ASSERT_TRUE(answer(withdrawn, "/upi/cancelupi"));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_SUCCESS_CODE);
    }

    // Each row is a different way for a withdrawal to fail, with the toast expected from it.
    // "TRUE" in capitals is not accepted as a yes, so that row is a refusal; a row without a
    // usable reason expects no toast at all.
    TEST_F(UPIPaymentViewTest, AWithdrawalThatDoesNotGoThroughSaysSoClosesAndThePollsCarryOn)
    {
        const struct {
            const char* name;
            HttpResponse reply;
            std::optional<std::string> toast;
        } rows[] = {
            { "refused", HttpResponse::answer(200, R"({"status":false,"error":"Already paid"})"), "Already paid" },
            { "refused without a reason", HttpResponse::answer(200, R"({"status":"TRUE"})"), std::nullopt },
            { "lost", HttpResponse::failure("The network connection was lost."), "The network connection was lost." },
            { "unreadable", HttpResponse::answer(502, "[]"), std::nullopt },
        };
        for (const auto& row : rows) {
            reachFirstPoll();
            ASSERT_TRUE(tapCancel()) << row.name;
            // A pending reply would normally start the two-second wait for the next poll. While
            // the withdrawal is out that wait is held back, and ten seconds bring no poll.
            ASSERT_TRUE(answerPoll(pending)) << row.name;
            harness.time->advance(10);
            EXPECT_EQ(polls(), 1U) << row.name << ": the polls wait for the withdrawal";
            ASSERT_TRUE(answerWithdrawal(row.reply)) << row.name;
            // The label tells of the failed withdrawal, while the toast gives the gateway's or the
            // network's own reason. The activity box has gone and the spinner runs again because
            // the payment is still being followed.
            EXPECT_EQ(sendingText(), "The UPI request could not be withdrawn") << row.name;
            EXPECT_EQ(ModesHarness::toastText(), row.toast) << row.name;
            EXPECT_EQ(platform::ActivityOverlay::find(*screen->view()), nullptr) << row.name;
            EXPECT_TRUE(screen->activityIndicator.lock()->isAnimating()) << row.name;
            // The customer goes at once; the payment is followed after the screen has closed.
            EXPECT_TRUE(shown()) << row.name;
            harness.time->advance(1.5);
            EXPECT_FALSE(shown()) << row.name;
            // The two steps add up: 1.5 seconds until the screen closes and 0.5 more make the
            // usual 2.0 after the withdrawal's answer. Closing the screen neither restarts nor
            // shortens the wait.
            expectPollAfter(0.5);
            // The reply is held back for ten seconds to show that the next wait is counted from
            // the reply and not from the sending of the poll.
            harness.time->advance(10);
            ASSERT_TRUE(answerPoll(pending)) << row.name;
            expectPollAfter(2.0);
            ASSERT_TRUE(answerPoll(paid)) << row.name;
            ASSERT_EQ(callback->reports.size(), 1U) << row.name;
            EXPECT_EQ(callback->reports[0].status, S::TXN_SUCCESS_CODE) << row.name;
            EXPECT_FALSE(shown()) << row.name;
            // The callback is shared by the rows, and the next one again expects exactly one
            // report.
            callback->reports.clear();
        }
    }

    // A poll's reply cut on the way, then the withdrawal refused because the customer has paid: the payment
    // is reported as paid, not left for a later cancellation of the checkout.
    TEST_F(UPIPaymentViewTest, APaymentMadeWhileItsWithdrawalIsRefusedIsReportedAsPaid)
    {
        reachFirstPoll();
        ASSERT_TRUE(tapCancel());
        // The lost reply arrives while the withdrawal is out, so it sets off no retry of its own;
        // the next poll is timed from the withdrawal's refusal.
        ASSERT_TRUE(answerPoll(HttpResponse::failure("The network connection was lost.")));
        ASSERT_TRUE(answerWithdrawal(HttpResponse::answer(200, R"({"status":false,"error":"Already paid"})")));
        expectPollAfter(2.0);
        ASSERT_TRUE(answerPoll(paid));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_SUCCESS_CODE);
    }

    TEST_F(UPIPaymentViewTest, AWithdrawalDuringTheWaitForTheFirstPollHoldsItUntilTheAnswer)
    {
        open();
        acceptCollect();
        // Tapped before the first poll's 1.5 seconds have passed. The poll is held rather than
        // dropped, and comes 2.0 seconds after the refusal instead of at its original time.
        ASSERT_TRUE(tapCancel());
        harness.time->advance(5);
        EXPECT_EQ(polls(), 0U);
        ASSERT_TRUE(answerWithdrawal(HttpResponse::answer(200, R"({"status":false,"error":"Already paid"})")));
        expectPollAfter(2.0);
        harness.time->advance(10);
        // The poll is unanswered for ten seconds and no second one joins it, so the original
        // first-poll timer is not running beside the new one.
        EXPECT_EQ(polls(), 1U);
        // Still the third failed poll that ends the chain.
        for (int failure = 1; failure <= 2; ++failure) {
            ASSERT_TRUE(answerPoll(failedPoll));
            harness.time->advance(2.0);
        }
        ASSERT_TRUE(answerPoll(failedPoll));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_ERROR_SERVER_ERROR_CODE);
    }

    // The checkout has gone with the screen: the request is withdrawn as at the checkout's end, and the
    // withdrawal, the checkout's own road, reports nothing.
    TEST_F(UPIPaymentViewTest, ClosingTheScreenWhileAPollIsOutWithdrawsTheRequestAndEndsThePolling)
    {
        open();
        acceptCollect();
        harness.time->advance(1.5);
        // Closed from outside, without Cancel. The poll that is out still gets its reply below,
        // and that pending reply must not start another wait.
        screen->dismiss(false);
        harness.time->runUntilIdle();
        EXPECT_EQ(sent("/upi/cancelupi"), 1U);
        ASSERT_TRUE(answerPoll(pending));
        ASSERT_TRUE(answerWithdrawal(withdrawn));
        harness.time->advance(10);
        EXPECT_EQ(polls(), 1U);
        EXPECT_TRUE(callback->reports.empty());
        // With the withdrawal answered nothing is left to follow, so the shared object no longer
        // keeps this request going.
        EXPECT_FALSE(follows->anyRunning());
    }

    // Only true and "true" are seen to be accepted: "True" and the number 1 count as refusals. A
    // JSON array and a bare number are both unusable replies but lead to different texts. In none
    // of the rows does the host hear a report, since the customer can go back and try again.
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
        };
        for (const auto& row : rows) {
            open();
            ASSERT_TRUE(answer(row.reply, "/webservice/submitInitiatePayment"));
            EXPECT_EQ(ModesHarness::toastText(), row.toast);
            // The screen remains for 1.5 seconds with the toast on it and then closes by itself.
            EXPECT_TRUE(shown());
            harness.time->advance(1.5);
            EXPECT_FALSE(shown());
            harness.time->advance(10);
            // A refused request has no status to ask for, so no poll may go out even long after
            // the first one would have been due.
            EXPECT_EQ(polls(), 0U);
        }
        EXPECT_TRUE(callback->reports.empty());
    }

    // The request may have reached the gateway before its reply was lost: the status decides.
    TEST_F(UPIPaymentViewTest, ACollectRequestWhoseReplyIsLostIsPolledAsAnAcceptedOne)
    {
        open();
        const std::string before = sendingText();
        ASSERT_TRUE(answer(HttpResponse::failure("The network connection was lost."), "/webservice/submitInitiatePayment"));
        EXPECT_TRUE(screen->btnCancelButton.lock()->isEnabled());
        // The lost reply brought no message, so the label keeps the text it had while sending.
        EXPECT_EQ(sendingText(), before);
        expectPollAfter(1.5);
        // The same value as after an accepted request: a lost collect reply is not counted as one
        // of the failed polls.
        EXPECT_EQ(screen->exceptionCount, 1);
        ASSERT_TRUE(answerPoll(declined));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_FAILED_CODE);
        EXPECT_FALSE(shown());
    }

    TEST_F(UPIPaymentViewTest, APollIsTheCollectFormPostedToTheStatusAddress)
    {
        const struct {
            std::string mode;
            std::string address;
        } rows[] = {
            { "test", ModesHarness::testBase + "/upi/checkStatus" },
            { "production", ModesHarness::liveBase + "/upi/checkStatus" },
        };
        for (const auto& row : rows) {
            // Scripted before `open`, so the collect request is answered while the screen is still
            // being presented and the 1.5 seconds run from there. It is set again for each row.
            harness.network.http().respond("/webservice/submitInitiatePayment", accepted);
            open(true, row.mode);
            harness.time->advance(1.5);
            // This is the whole history, including the earlier row's requests, so the poll is
            // picked as the latest request and not by a fixed index.
            const auto requests = harness.network.http().requests();
            ASSERT_GE(requests.size(), 2U) << row.mode;
            const auto& poll = requests.back();
            EXPECT_EQ(poll.url.text(), row.address);
            EXPECT_EQ(poll.method, "POST") << row.mode;
            EXPECT_EQ(poll.value("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8") << row.mode;
            EXPECT_EQ(poll.value("Accept"), "application/json; charset=utf-8") << row.mode;
            // The same body as the collect request, down to the field order: the poll identifies
            // the payment by repeating the form.
            EXPECT_EQ(poll.body,
                "paymentoption=upiview&access_key=AK-7&upiVA=+asha%40upi+&selected_coupon=%5B3%2C+7%5D&userAgent=userAgent"
                "&device=ios&ismobile=1")
                << row.mode;
            // Frees the checkout for the next row's screen; the poll that is still out is left
            // unanswered.
            screen->dismiss(false);
            harness.time->runUntilIdle();
        }
    }

    TEST_F(UPIPaymentViewTest, AFailedPollIsRetriedExactlyTwoSecondsLater)
    {
        reachFirstPoll();
        // Stops after two failures because a third would end the payment instead of being retried.
        for (int failure = 1; failure <= 2; ++failure) {
            ASSERT_TRUE(answerPoll(failedPoll));
            expectPollAfter(2.0);
        }
        EXPECT_TRUE(callback->reports.empty());
    }

    // The inner status is compared exactly: other letter cases, a leading space, a boolean and
    // null all fail the payment although the outer status is true.
    TEST_F(UPIPaymentViewTest, OnlyTheOutcomeSuccessInSmallLettersIsAPayment)
    {
        const struct {
            std::string outcome;
            std::string code;
        } rows[] = {
            { R"("success")", S::TXN_SUCCESS_CODE },
            { R"("Success")", S::TXN_FAILED_CODE },
            { R"("SUCCESS")", S::TXN_FAILED_CODE },
            { R"(" success")", S::TXN_FAILED_CODE },
            { R"(true)", S::TXN_FAILED_CODE },
            { R"(null)", S::TXN_FAILED_CODE },
        };
        for (const auto& row : rows) {
            reachFirstPoll();
            // The outcome is spliced in as raw JSON, which is why string rows bring their own
            // quotes. For the row `true` the reply reads
            // {"status":"true","payment_response":{"status":true}}.
            ASSERT_TRUE(answerPoll(HttpResponse::answer(200, R"({"status":"true","payment_response":{"status":)" + row.outcome + "}}")));
            ASSERT_EQ(callback->reports.size(), 1U) << row.outcome;
            EXPECT_EQ(callback->reports[0].status, row.code) << row.outcome;
            callback->reports.clear();
        }
    }

    TEST_F(UPIPaymentViewTest, EscapeIsTheCancelButtonOnceTheRequestIsOut)
    {
        open();
        const auto window = platform::Application::shared().keyWindow();
        // Escape is sent to the window, so it tests this screen only if the screen is the topmost
        // one.
        ASSERT_EQ(window->topViewController(), screen);
        // Cancel is disabled at this point and Escape follows it: the key is reported as not
        // handled, and no withdrawal goes out.
        EXPECT_FALSE(window->performEscape()) << "nothing to withdraw yet";
        acceptCollect();
        EXPECT_TRUE(window->performEscape());
        EXPECT_EQ(sent("/upi/cancelupi"), 1U);
        ASSERT_TRUE(answerWithdrawal(withdrawn));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_UPI_CANCELLED_CODE);
    }

    TEST_F(UPIPaymentViewTest, LeavingForTheWindowsCloseWithdrawsAndReportsWhereTheCloseAsked)
    {
        open();
        acceptCollect();
        const auto closing = std::make_shared<testing::RecordingCallBack>();
        // The true result means that the screen has taken the close upon itself and will deliver
        // the outcome later, to the callback passed here instead of to the payment's own one.
        EXPECT_TRUE(screen->askToLeave(closing));
        EXPECT_EQ(sent("/upi/cancelupi"), 1U);
        ASSERT_TRUE(answerWithdrawal(withdrawn));
        EXPECT_TRUE(callback->reports.empty());
        ASSERT_EQ(closing->reports.size(), 1U);
        EXPECT_EQ(closing->reports[0].status, S::TXN_UPI_CANCELLED_CODE);
    }

    // The request could still be approved in the UPI app: the screen stays, withdraws it and sends no more
    // polls; once it is withdrawn the expired screen beneath shows, and tells the host.
    TEST_F(UPIPaymentViewTest, AtTheSessionsEndAPendingRequestIsWithdrawnBeforeTheExpiredScreenShows)
    {
        // Scripted for all polls, because the test runs through a whole session and could not
        // answer hundreds of them by hand.
        harness.network.http().respondAlways("/upi/checkStatus", pending);
        open();
        acceptCollect();
        harness.time->advance(600);
        // A poll about every two seconds makes roughly 300 in 600 seconds; the bound of 100 shows
        // that polling was alive without fixing the exact number.
        EXPECT_GT(polls(), 100U);
        // 600 and 301 make 901 seconds, just past the 900-second session.
        harness.time->advance(301);
        EXPECT_TRUE(shown());
        // The expired screen is already on the navigation stack, while the UPI screen is still
        // presented over it.
        EXPECT_TRUE(std::dynamic_pointer_cast<sessionExpireView>(harness.top()));
        EXPECT_EQ(sent("/upi/cancelupi"), 1U);
        EXPECT_EQ(sendingText(), "Your payment session has expired. The UPI request is being withdrawn...");
        EXPECT_NE(platform::ActivityOverlay::find(*screen->view()), nullptr);
        EXPECT_FALSE(screen->activityIndicator.lock()->isAnimating());
        EXPECT_FALSE(screen->btnCancelButton.lock()->isEnabled());
        const std::size_t sentAtTheEnd = polls();
        // Stays inside the limit on settling with the withdrawal unanswered: the screen neither
        // gives up nor polls in the meantime.
        harness.time->advance(UPICollectLife::settleLimit - 10);
        EXPECT_EQ(polls(), sentAtTheEnd);
        EXPECT_TRUE(shown());

        ASSERT_TRUE(answerWithdrawal(withdrawn));
        EXPECT_FALSE(shown());
        EXPECT_TRUE(std::dynamic_pointer_cast<sessionExpireView>(platform::testing::ScreenDriver::visibleViewController()));
        // The expiry itself is not reported from here, so the host's callback is still empty after
        // the screen has closed.
        EXPECT_TRUE(callback->reports.empty());
        harness.time->advance(600);
        EXPECT_EQ(polls(), sentAtTheEnd);
        EXPECT_TRUE(callback->reports.empty());
    }

    // Neither row leaves a request that could still be approved, one because nothing was sent and
    // the other because it was refused. There is nothing to settle, so the screen goes with the
    // session and sends no withdrawal.
    TEST_F(UPIPaymentViewTest, AtTheSessionsEndAScreenWithNothingOutAtTheGatewayGoesAtOnce)
    {
        const struct {
            const char* name;
            bool online;
            std::optional<HttpResponse> collectReply;
        } rows[] = {
            { "loaded offline", false, std::nullopt },
            { "collect request refused", true, HttpResponse::answer(200, R"({"status":false,"error":"Invalid VPA"})") },
        };
        for (const auto& row : rows) {
            // The previous row ran its session to the end. Starting a new one from the present
            // simulated time gives this row its full 900 seconds.
            TimeProgress::setup(harness.checkout, platform::Date::now());
            harness.time->runUntilIdle();
            open(row.online);
            harness.time->advance(900);
            // A refused request closes the screen 1.5 s after its reply: the session ends in between.
            if (row.collectReply) {
                // Answered at second 900, the refusal would close the screen at 901.5. It is gone
                // by 901, so it was the session's end that closed it.
                ASSERT_TRUE(answer(*row.collectReply, "/webservice/submitInitiatePayment")) << row.name;
            }
            EXPECT_TRUE(shown()) << row.name;
            harness.time->advance(1);
            EXPECT_FALSE(shown()) << row.name;
            EXPECT_EQ(sent("/upi/cancelupi"), 0U) << row.name;
            EXPECT_TRUE(std::dynamic_pointer_cast<sessionExpireView>(harness.top())) << row.name;
            // Removes the expired screen that this row left on the stack, so that the next row
            // starts from the root.
            harness.checkout->popToRootViewController(false);
            harness.time->runUntilIdle();
        }
        EXPECT_TRUE(callback->reports.empty());
    }

    // A close of the host's window while the screen settles the session's end waits for it, and then
    // hears of the expiry.
    TEST_F(UPIPaymentViewTest, ClosingTheWindowWhileTheSessionsEndIsSettledHearsOfTheExpiry)
    {
        reachFirstPoll();
        // The first poll took 1.5 seconds, so this lands at 901.5, past the session's end, with
        // that poll still unanswered and the withdrawal just sent.
        harness.time->advance(900);
        ASSERT_EQ(sent("/upi/cancelupi"), 1U);
        const auto closing = std::make_shared<testing::RecordingCallBack>();
        EXPECT_TRUE(screen->askToLeave(closing));
        // The count stays at 1: the close joins the withdrawal that is already out instead of
        // sending another.
        EXPECT_EQ(sent("/upi/cancelupi"), 1U);
        ASSERT_TRUE(answerPoll(pending));
        EXPECT_TRUE(closing->reports.empty());
        ASSERT_TRUE(answerWithdrawal(withdrawn));
        EXPECT_FALSE(shown());
        EXPECT_TRUE(callback->reports.empty());
        ASSERT_EQ(closing->reports.size(), 1U);
        // The session had ended before the close was asked for, so the close hears of the expiry
        // and not of a cancellation.
        EXPECT_EQ(closing->reports[0].status, S::TXN_SESSION_EXPIRED_CODE);
    }

    // Once the checkout has asked to withdraw the request, a final status that is no success is the
    // withdrawal's outcome, also when the withdrawal's own answer is lost or comes too late.
    TEST_F(UPIPaymentViewTest, AFinalStatusThatIsNoSuccessAfterAWithdrawalEndsAsTheWithdrawal)
    {
        const struct {
            const char* name;
            bool atTheSessionsEnd;
            bool withdrawalLost;
        } rows[] = {
            { "the customer's, answered while it is out", false, false },
            // The customer was let go when the withdrawal failed: the request's end only ends its follow.
            { "the customer's, answered after it was lost", false, true },
            { "the session's end, answered while it is out", true, false },
            { "the session's end, answered after it was lost", true, true },
        };
        for (const auto& row : rows) {
            TimeProgress::setup(harness.checkout, platform::Date::now());
            harness.time->runUntilIdle();
            reachFirstPoll();
            if (row.atTheSessionsEnd)
                harness.time->advance(900);
            else
                ASSERT_TRUE(tapCancel()) << row.name;
            ASSERT_EQ(sent("/upi/cancelupi"), 1U) << row.name;
            // Puts the poll's pending reply first and loses the withdrawal next, which starts the
            // polling again; the poll that follows then brings the final status.
            if (row.withdrawalLost) {
                ASSERT_TRUE(answerPoll(pending)) << row.name;
                ASSERT_TRUE(answerWithdrawal(HttpResponse::failure("The request timed out."))) << row.name;
                expectPollAfter(2.0);
            }
            ASSERT_TRUE(answerPoll(withdrawn)) << row.name;
            EXPECT_FALSE(shown()) << row.name;
            if (row.atTheSessionsEnd) {
                // The expired screen beneath tells the customer, and its button the host.
                EXPECT_TRUE(callback->reports.empty()) << row.name;
                EXPECT_TRUE(harness.topAs<sessionExpireView>()) << row.name;
            } else if (row.withdrawalLost) {
                EXPECT_TRUE(callback->reports.empty()) << row.name;
                EXPECT_FALSE(follows->anyRunning()) << row.name;
            } else {
                // The cancelled code with the inner object as data, just as if the withdrawal's
                // own answer had brought it.
                ASSERT_EQ(callback->reports.size(), 1U) << row.name;
                EXPECT_EQ(callback->reports[0].status, S::TXN_UPI_CANCELLED_CODE) << row.name;
                EXPECT_EQ(platform::Json::parse(callback->reports[0].data)->compact(), R"({"status":"userCancelled"})") << row.name;
            }
            harness.time->advance(UPICollectLife::settleLimit + 10);
            // Some rows expect no report and one expects one, so this checks that the long wait
            // does not add a second.
            EXPECT_LE(callback->reports.size(), 1U) << row.name;
            callback->reports.clear();
            harness.checkout->popToRootViewController(false);
            // Where the poll decided first, the withdrawal is still waiting for a reply. Left
            // there, it could take the reply meant for the next row's screen.
            drain();
        }
    }

    // The collect request never reached the gateway: every poll says it holds none, and so does the
    // withdrawal. The customer's Cancel lets the customer go within seconds, and the follow then ends with
    // nothing heard, the checkout going on; a close of the host's window stays on the screen, saying so, until
    // the gateway says it holds none, and hears the cancellation once.
    TEST_F(UPIPaymentViewTest, AGatewayThatHoldsNoCollectRequestLetsTheCustomerGo)
    {
        const HttpResponse noRequest = HttpResponse::answer(200, R"({"status":false,"error":"No collect request for this session"})");
        const HttpResponse notWithdrawn = HttpResponse::answer(200, R"({"status":false,"error":"There is no collect request to withdraw"})");
        for (const bool byTheWindow : { false, true }) {
            open();
            ASSERT_TRUE(answer(HttpResponse::failure("The request timed out."), "/webservice/submitInitiatePayment"));
            harness.time->advance(1.5);
            // The same words before a withdrawal has been asked for do not end anything: the
            // request may simply not be known yet, and the screen goes on.
            ASSERT_TRUE(answerPoll(noRequest));
            const auto closing = std::make_shared<testing::RecordingCallBack>();
            if (byTheWindow)
                ASSERT_TRUE(screen->askToLeave(closing));
            else
                ASSERT_TRUE(tapCancel());
            ASSERT_TRUE(answerWithdrawal(notWithdrawn));
            // The point at which the screen closes for a customer who tapped Cancel. In the
            // window's case it has to stay, because the close is still waiting for an outcome.
            harness.time->advance(1.5);
            if (byTheWindow) {
                EXPECT_TRUE(shown()) << "the close waits for the request's end";
                EXPECT_EQ(sendingText(), UPICollectLife::notWithdrawnMessage);
            } else {
                EXPECT_EQ(ModesHarness::toastText(), std::nullopt) << "the toast went with the screen";
                EXPECT_FALSE(shown()) << "the customer is held";
            }
            // Completes the 2.0 seconds after the withdrawal's answer, so a poll is out in both
            // cases, sent by the screen or by the follow that outlived it.
            harness.time->advance(0.5);
            ASSERT_TRUE(answerPoll(noRequest));
            EXPECT_FALSE(shown());
            EXPECT_FALSE(follows->anyRunning());
            EXPECT_TRUE(callback->reports.empty());
            if (byTheWindow) {
                ASSERT_EQ(closing->reports.size(), 1U);
                EXPECT_EQ(closing->reports[0].status, S::TXN_UPI_CANCELLED_CODE);
                // There is no payment_response in this reply, so the report's data carries the
                // gateway's error instead.
                EXPECT_EQ((*platform::Json::parse(closing->reports[0].data))["error"].string(), "No collect request for this session");
            } else {
                EXPECT_TRUE(closing->reports.empty());
            }
            const std::size_t sentThen = polls();
            harness.time->advance(UPICollectLife::settleLimit + 10);
            EXPECT_EQ(polls(), sentThen);
            // Adds up both callbacks, so an outcome delivered to the wrong one, or to both, fails
            // as well.
            EXPECT_EQ(callback->reports.size() + closing->reports.size(), byTheWindow ? 1U : 0U);
        }
    }

    // The host's window closed during the customer's own withdrawal, or while the screen says it did not go
    // through: the close ends the checkout on this screen. The screen stays, says why, withdraws again after
    // a pending poll, and the close hears the one outcome; nothing waits on a road that can end unheard.
    TEST_F(UPIPaymentViewTest, ClosingTheWindowDuringTheCustomersWithdrawalSettlesTheRequestOnTheScreen)
    {
        // Distinct from "no collect request": the gateway still holds this one, so the request has
        // to be settled before the close can be answered.
        const HttpResponse refused = HttpResponse::answer(200, R"({"status":false,"error":"Request is being processed"})");
        const struct {
            const char* name;
            bool closedWhileOut;
            bool paid;
        } rows[] = {
            { "closed while the withdrawal is out, then withdrawn", true, false },
            { "closed while the screen says it was not withdrawn, then withdrawn", false, false },
            { "closed while the withdrawal is out, then paid", true, true },
        };
        for (const auto& row : rows) {
            reachFirstPoll();
            ASSERT_TRUE(answerPoll(pending)) << row.name;
            ASSERT_TRUE(tapCancel()) << row.name;
            const auto closing = std::make_shared<testing::RecordingCallBack>();
            // Asked while the withdrawal is out, the close waits for its answer. Asked after the
            // refusal, it sends a second withdrawal at once, which is then refused too.
            if (row.closedWhileOut)
                ASSERT_TRUE(screen->askToLeave(closing)) << row.name;
            ASSERT_TRUE(answerWithdrawal(refused)) << row.name;
            if (!row.closedWhileOut) {
                ASSERT_TRUE(screen->askToLeave(closing)) << row.name;
                EXPECT_EQ(sent("/upi/cancelupi"), 2U) << row.name << ": withdrawn again";
                ASSERT_TRUE(answerWithdrawal(refused)) << row.name;
            }
            harness.time->advance(1.5);
            // Without the close the screen would have gone at 1.5 seconds; the waiting close keeps
            // it, with Cancel disabled so that no one can start a further road.
            EXPECT_TRUE(shown()) << row.name;
            EXPECT_EQ(sendingText(), UPICollectLife::notWithdrawnMessage) << row.name;
            EXPECT_FALSE(screen->btnCancelButton.lock()->isEnabled()) << row.name;
            const std::size_t withdrawals = sent("/upi/cancelupi");
            harness.time->advance(0.5);
            ASSERT_TRUE(answerPoll(pending)) << row.name;
            // The pending reply is what prompts the next withdrawal. The count goes from 1 to 2
            // when the close came during the first withdrawal, and from 2 to 3 when it came
            // afterwards.
            EXPECT_EQ(sent("/upi/cancelupi"), withdrawals + 1) << row.name << ": withdrawn again";
            if (row.paid) {
                // Even this withdrawal is refused, because the customer has paid; the poll two
                // seconds later brings the payment and the close hears success.
                ASSERT_TRUE(answerWithdrawal(refused)) << row.name;
                harness.time->advance(2);
                ASSERT_TRUE(answerPoll(paid)) << row.name;
            } else {
                ASSERT_TRUE(answerWithdrawal(withdrawn)) << row.name;
            }
            EXPECT_FALSE(shown()) << row.name;
            EXPECT_TRUE(callback->reports.empty()) << row.name;
            ASSERT_EQ(closing->reports.size(), 1U) << row.name;
            EXPECT_EQ(closing->reports[0].status, row.paid ? S::TXN_SUCCESS_CODE : S::TXN_UPI_CANCELLED_CODE) << row.name;
            harness.time->advance(UPICollectLife::settleLimit + 10);
            EXPECT_EQ(closing->reports.size(), 1U) << row.name;
            EXPECT_FALSE(follows->anyRunning()) << row.name;
            drain();
        }
    }

    // Another road has paid while the customer's withdrawal is out: its answer is still heard and, refused or
    // lost, the request is withdrawn once more, unanswered, so that it is not paid as well; nothing is
    // polled or reported.
    TEST_F(UPIPaymentViewTest, AWithdrawalOutWhenTheCheckoutClosesIsSentAgainUnlessItWentThrough)
    {
        const struct {
            const char* name;
            HttpResponse answer;
            std::size_t withdrawals;
        } rows[] = {
            { "withdrawn", withdrawn, 1 },
            { "refused", HttpResponse::answer(200, R"({"status":false,"error":"Request is being processed"})"), 2 },
            { "lost", HttpResponse::failure("The network connection was lost."), 2 },
        };
        for (const auto& row : rows) {
            reachFirstPoll();
            ASSERT_TRUE(tapCancel()) << row.name;
            // Stopping the follows comes before the dismissal and stands for the end of the whole
            // checkout. Dismissing alone would leave the request with them to be followed.
            follows->stop();
            screen->dismiss(false);
            harness.time->runUntilIdle();
            const std::weak_ptr<UPIPaymentView> closed = screen;
            // Gives up the test's own reference, so that `closed` expires as soon as the pending
            // requests let go of the screen.
            screen.reset();
            // A successful poll after the checkout has closed is ignored; the final check on the
            // callback covers it.
            ASSERT_TRUE(answerPoll(paid)) << row.name;
            ASSERT_TRUE(answerWithdrawal(row.answer)) << row.name;
            // The customer's tap sent the first. An answer that it went through leaves it at 1,
            // while a refusal or a loss makes it 2.
            EXPECT_EQ(sent("/upi/cancelupi"), row.withdrawals) << row.name;
            // Checked while the repeated withdrawal is still unanswered: that request must not
            // keep the screen alive.
            EXPECT_TRUE(closed.expired()) << row.name;
            harness.time->advance(UPICollectLife::settleLimit + 10);
            EXPECT_EQ(polls(), 1U) << row.name;
            drain();
        }
        EXPECT_TRUE(callback->reports.empty());
    }

    // Let go after a refused withdrawal, the customer pays again at once, while the first request's follow
    // still polls. A "no collect request" reply that comes before the gateway registers the new request
    // does not end the payment as withdrawn; once the new request stands, its screen alone follows the
    // payment, and the host hears its one outcome.
    TEST_F(UPIPaymentViewTest, ARequestRaisedAgainWhileAnEarlierOneIsFollowedDecidesThePayment)
    {
        const HttpResponse noRequest = HttpResponse::answer(200, R"({"status":false,"error":"No collect request for this session"})");
        const HttpResponse notWithdrawn = HttpResponse::answer(200, R"({"status":false,"error":"There is no collect request to withdraw"})");
        reachFirstPoll();
        ASSERT_TRUE(answerPoll(pending));
        ASSERT_TRUE(tapCancel());
        ASSERT_TRUE(answerWithdrawal(notWithdrawn));
        harness.time->advance(1.5);
        ASSERT_FALSE(shown()) << "the customer is let go";

        // Taken before `open` overwrites the pointer, which drops the test's reference to the
        // first screen.
        const std::weak_ptr<UPIPaymentView> first = screen;
        open();
        // 1.5 seconds have passed since the refused withdrawal, so this half second brings the
        // earlier request's next poll, while the new collect request is still unanswered.
        harness.time->advance(0.5);
        ASSERT_TRUE(answerPoll(noRequest)) << "the earlier request's follow polls";
        EXPECT_TRUE(callback->reports.empty()) << "a reply from before the new request stood ended the payment";
        const std::size_t pollsThen = polls();
        acceptCollect();
        // The new screen polls at 1.5 seconds and gets no reply. The earlier follow, had it gone
        // on, would have polled at 2.0, so waiting 2.5 seconds and finding one poll shows that it
        // stopped.
        harness.time->advance(2.5);
        EXPECT_EQ(polls(), pollsThen + 1) << "only the new request's screen follows the payment";
        EXPECT_TRUE(first.expired()) << "the earlier screen is let go";
        ASSERT_TRUE(answerPoll(paid));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_SUCCESS_CODE);
        harness.time->advance(UPICollectLife::settleLimit + 10);
        EXPECT_EQ(callback->reports.size(), 1U);
    }

    // At the session's end the host hears of the expiry only once the gateway has withdrawn the request:
    // while it refuses or cannot be reached, the screen says so and follows the payment to its outcome.
    TEST_F(UPIPaymentViewTest, AtTheSessionsEndAWithdrawalThatDoesNotGoThroughKeepsFollowingThePayment)
    {
        const HttpResponse refusal = HttpResponse::answer(200, R"({"status":false,"error":"Request is being processed"})");
        const struct {
            const char* name;
            HttpResponse withdrawal;
        } rows[] = {
            { "refused", refusal },
            { "unreachable", HttpResponse::failure("Could not connect to the server.") },
        };
        for (const auto& row : rows) {
            TimeProgress::setup(harness.checkout, platform::Date::now());
            harness.time->runUntilIdle();
            reachFirstPoll();
            harness.time->advance(900);
            // The first withdrawal was sent by the session's end itself. In rounds 2 and 3 the
            // pending reply sends the next one, and its failure starts the two-second wait again.
            for (std::size_t withdrawal = 1; withdrawal <= 3; ++withdrawal) {
                ASSERT_TRUE(answerPoll(pending)) << row.name;
                ASSERT_EQ(sent("/upi/cancelupi"), withdrawal) << row.name;
                ASSERT_TRUE(answerWithdrawal(row.withdrawal)) << row.name;
                EXPECT_EQ(sendingText(), UPIPaymentView::expiredNotWithdrawnMessage) << row.name;
                expectPollAfter(2.0);
            }
            // Three withdrawals are the limit. Further pending replies keep the polling going but
            // send no fourth.
            for (int poll = 0; poll < 5; ++poll) {
                ASSERT_TRUE(answerPoll(pending)) << row.name;
                expectPollAfter(2.0);
            }
            EXPECT_EQ(sent("/upi/cancelupi"), 3U) << row.name;
            EXPECT_TRUE(shown()) << row.name;
            EXPECT_TRUE(callback->reports.empty()) << row.name;
            // The expired session does not hide a payment that did go through: the host hears
            // success on its ordinary callback.
            ASSERT_TRUE(answerPoll(paid)) << row.name;
            ASSERT_EQ(callback->reports.size(), 1U) << row.name;
            EXPECT_EQ(callback->reports[0].status, S::TXN_SUCCESS_CODE) << row.name;
            callback->reports.clear();
            harness.checkout->popToRootViewController(false);
            harness.time->runUntilIdle();
        }
    }

    TEST_F(UPIPaymentViewTest, AtTheSessionsEndTheWaitForAnOutcomeIsBounded)
    {
        harness.network.http().respondAlways("/upi/checkStatus", pending);
        // Refuses every withdrawal, so together with the pending polls no outcome can arrive and
        // the limit alone can end the wait.
        harness.network.http().respondAlways("/upi/cancelupi", HttpResponse::answer(200, R"({"status":false})"));
        open();
        acceptCollect();
        harness.time->advance(901);
        ASSERT_TRUE(shown());
        // The limit is counted from the session's end. Five seconds before it the screen is still
        // there; the five seconds below use it up.
        harness.time->advance(UPICollectLife::settleLimit - 5);
        EXPECT_TRUE(shown());
        EXPECT_TRUE(callback->reports.empty());
        harness.time->advance(5);
        EXPECT_FALSE(shown());
        ASSERT_EQ(callback->reports.size(), 1U);
        // Neither paid nor cancelled is known, so the host gets the server error with a text that
        // says so, rather than the expiry.
        EXPECT_EQ(callback->reports[0].status, S::TXN_ERROR_SERVER_ERROR_CODE);
        EXPECT_EQ(callback->reports[0].data, UPICollectLife::unknownOutcome);
        const std::size_t sentThen = polls();
        harness.time->advance(60);
        EXPECT_EQ(polls(), sentThen);
    }

    // The session ends before the collect request is answered: a close of the host's window waits for that
    // answer and the withdrawal after it, then hears of the expiry.
    TEST_F(UPIPaymentViewTest, ClosingTheWindowAtTheSessionsEndWhileTheCollectRequestIsOutWaitsForIt)
    {
        const struct {
            const char* name;
            HttpResponse collectReply;
            std::size_t withdrawals;
        } rows[] = {
            { "accepted, then withdrawn", accepted, 1 },
            { "refused", HttpResponse::answer(200, R"({"status":false,"error":"Invalid VPA"})"), 0 },
        };
        for (const auto& row : rows) {
            TimeProgress::setup(harness.checkout, platform::Date::now());
            harness.time->runUntilIdle();
            open();
            // The session ends with the collect request unanswered. The screen has to stay,
            // because the gateway may yet accept the request.
            harness.time->advance(901);
            ASSERT_TRUE(shown()) << row.name;
            const auto closing = std::make_shared<testing::RecordingCallBack>();
            EXPECT_TRUE(screen->askToLeave(closing)) << row.name;
            harness.time->advance(30);
            EXPECT_TRUE(closing->reports.empty()) << row.name;
            EXPECT_EQ(sent("/upi/cancelupi"), 0U) << row.name << ": the gateway may not know the request yet";
            ASSERT_TRUE(answer(row.collectReply, "/webservice/submitInitiatePayment")) << row.name;
            // An acceptance is withdrawn immediately, without the 1.5 seconds or a first poll. A
            // refusal leaves nothing to withdraw, and the close hears of the expiry straight away.
            EXPECT_EQ(sent("/upi/cancelupi"), row.withdrawals) << row.name;
            if (row.withdrawals > 0) {
                EXPECT_TRUE(closing->reports.empty()) << row.name;
                ASSERT_TRUE(answerWithdrawal(withdrawn)) << row.name;
            }
            EXPECT_FALSE(shown()) << row.name;
            ASSERT_EQ(closing->reports.size(), 1U) << row.name;
            EXPECT_EQ(closing->reports[0].status, S::TXN_SESSION_EXPIRED_CODE) << row.name;
            EXPECT_TRUE(callback->reports.empty()) << row.name;
            EXPECT_EQ(polls(), 0U) << row.name;
            harness.checkout->popToRootViewController(false);
            harness.time->runUntilIdle();
        }
    }

    // Another road pays while the collect request is out, and the checkout closes: once the gateway has
    // answered, the request is withdrawn so that it cannot be paid as well, unanswered, and the screen is let go.
    TEST_F(UPIPaymentViewTest, ACollectRequestOutWhenTheCheckoutClosesIsWithdrawnOnceItStands)
    {
        // A lost answer is treated like an acceptance, since the gateway may hold the request;
        // just the clear refusal sends no withdrawal.
        const struct {
            const char* name;
            HttpResponse collectReply;
            std::size_t withdrawals;
        } rows[] = {
            { "accepted", accepted, 1 },
            { "answer lost", HttpResponse::failure("The network connection was lost."), 1 },
            { "refused", HttpResponse::answer(200, R"({"status":false,"error":"Invalid VPA"})"), 0 },
        };
        for (const auto& row : rows) {
            open();
            follows->stop();
            screen->dismiss(false);
            harness.time->runUntilIdle();
            const std::weak_ptr<UPIPaymentView> closed = screen;
            // From here on the unanswered collect request has to keep alive whatever will handle
            // its reply, since the test no longer does.
            screen.reset();
            harness.time->advance(30);
            EXPECT_EQ(sent("/upi/cancelupi"), 0U) << row.name << ": the gateway may not know the request yet";
            ASSERT_TRUE(answer(row.collectReply, "/webservice/submitInitiatePayment")) << row.name;
            EXPECT_EQ(sent("/upi/cancelupi"), row.withdrawals) << row.name;
            // The withdrawal has been sent but not answered, and the screen is free already:
            // nobody waits for its result.
            EXPECT_TRUE(closed.expired()) << row.name;
            harness.time->advance(UPICollectLife::settleLimit + 10);
            EXPECT_EQ(polls(), 0U) << row.name;
            drain();
        }
        EXPECT_TRUE(callback->reports.empty());
    }

    // The screen gone while its request is out or the session's end is settled: the request keeps its
    // road, and its outcome is heard. One checkout each: an expired one shows no further screen.
    enum class GoneWhile { collectOut, requestStands, customersWithdrawalOut, sessionsWithdrawalOut, sessionsWithdrawalRefused };

    // Gives each case a readable suffix in the test's name. GoogleTest requires these to be unique
    // and made of letters and digits, which the plain enumerator names are.
    std::string goneWhileName(const ::testing::TestParamInfo<GoneWhile>& info)
    {
        // Indexed by the enumerator's value, so the order must match the enum. requestStands is 1
        // and picks the second name; an enumerator added in the middle needs its name in the same
        // place.
        const char* names[] = { "collectOut", "requestStands", "customersWithdrawalOut", "sessionsWithdrawalOut",
            "sessionsWithdrawalRefused" };
        return names[static_cast<int>(info.param)];
    }

    // Adds the parameter to the ordinary fixture. Each value runs as a separate test with its own
    // checkout.
    class UPIScreenGoneTest : public UPIPaymentViewTest, public ::testing::WithParamInterface<GoneWhile> { };

    // Brings the request to the stage named by the parameter, removes the screen, then lets the
    // outcome arrive and checks that exactly one callback heard it once.
    TEST_P(UPIScreenGoneTest, TheRequestKeepsItsRoadAndItsOutcomeIsHeard)
    {
        const GoneWhile gone = GetParam();
        TimeProgress::setup(harness.checkout, platform::Date::now());
        harness.time->runUntilIdle();
        open();
        const auto refusal = HttpResponse::answer(200, R"({"status":false,"error":"Request is being processed"})");
        const bool atTheSessionsEnd = gone == GoneWhile::sessionsWithdrawalOut || gone == GoneWhile::sessionsWithdrawalRefused;
        if (gone != GoneWhile::collectOut)
            acceptCollect();
        if (gone == GoneWhile::customersWithdrawalOut)
            ASSERT_TRUE(tapCancel());
        if (atTheSessionsEnd) {
            // The first poll went out at 1.5 seconds and is still unanswered, so in the refused
            // case it is this poll that later brings the payment.
            harness.time->advance(901);
            ASSERT_EQ(sent("/upi/cancelupi"), 1U);
        }
        if (gone == GoneWhile::sessionsWithdrawalRefused)
            ASSERT_TRUE(answerWithdrawal(refusal));
        // The expiry is heard by a close of the host's window that waits on the screen.
        const auto closing = std::make_shared<testing::RecordingCallBack>();
        // Only a withdrawal that succeeds at the session's end leads to the expiry; the other four
        // cases end in a payment.
        const bool expires = gone == GoneWhile::sessionsWithdrawalOut;
        if (expires) {
            ASSERT_TRUE(screen->askToLeave(closing));
        }
        screen->dismiss(false);
        harness.time->runUntilIdle();
        // The screen has gone but its request has not ended, so the follows must have taken it
        // over in each of the five cases.
        EXPECT_TRUE(follows->anyRunning());
        if (gone == GoneWhile::collectOut)
            acceptCollect();
        // A request that stood with the screen is withdrawn as at the checkout's end; not withdrawn, it is
        // followed to its outcome.
        if (gone == GoneWhile::requestStands || gone == GoneWhile::customersWithdrawalOut) {
            // One withdrawal in both cases, for different reasons: with the request standing the
            // dismissal sends it, while after the customer's tap it is already out and the
            // dismissal adds none.
            EXPECT_EQ(sent("/upi/cancelupi"), 1U);
            ASSERT_TRUE(answerWithdrawal(refusal));
        }
        if (expires) {
            ASSERT_TRUE(answerWithdrawal(withdrawn));
        } else {
            // Long enough for both waits: 1.5 seconds after an acceptance and 2.0 after a refused
            // withdrawal.
            harness.time->advance(2);
            ASSERT_TRUE(answerPoll(paid));
        }
        const auto& heard = expires ? closing->reports : callback->reports;
        ASSERT_EQ(heard.size(), 1U);
        EXPECT_EQ(heard[0].status, expires ? S::TXN_SESSION_EXPIRED_CODE : S::TXN_SUCCESS_CODE);
        // The sum rules out an outcome that also reached the callback not looked at above.
        EXPECT_EQ(callback->reports.size() + closing->reports.size(), 1U);
        EXPECT_FALSE(follows->anyRunning());
    }

    INSTANTIATE_TEST_SUITE_P(UPIPaymentViewTest, UPIScreenGoneTest,
        ::testing::Values(GoneWhile::collectOut, GoneWhile::requestStands, GoneWhile::customersWithdrawalOut,
            GoneWhile::sessionsWithdrawalOut, GoneWhile::sessionsWithdrawalRefused),
        goneWhileName);

    TEST_F(UPIPaymentViewTest, TheBarsGradientCoversTheBarAsLaidOut)
    {
        open();
        // Sizes are not final until a layout pass has run, and the gradient has to follow the bar
        // to its laid-out size.
        ControlDriver::layout(*screen->view());
        const auto bar = screen->viewOfbtnCancel.lock();
        // Without this, a bar and a gradient that both had no height would pass the comparison
        // below.
        ASSERT_GT(bar->frame().height(), 0);
        std::shared_ptr<platform::GradientLayer> gradient;
        for (const auto& layer : bar->layer().sublayers())
            if (const auto found = std::dynamic_pointer_cast<platform::GradientLayer>(layer))
                gradient = found;
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(gradient->frame().height(), bar->frame().height());
        // The bar is 40 narrower than the view, so a view 320 wide would need a gradient 280 wide.
        // A gradient still as wide as before the layout would fail here.
        EXPECT_EQ(gradient->frame().width(), screen->view()->frame().width() - 40);
    }

    TEST_F(UPIPaymentViewTest, WhileAWithdrawalIsOutItsMessageStandsClearOfTheActivityBox)
    {
        open();
        acceptCollect();
        // The activity box is on the screen while the withdrawal is out, which is the one moment
        // when it could cover the message.
        ASSERT_TRUE(tapCancel());
        ControlDriver::layout(*screen->view());
        const auto box = platform::ActivityOverlay::find(*screen->view());
        ASSERT_NE(box, nullptr);
        const auto message = screen->lblSendingRequest.lock();
        // Both edges are converted to the coordinates of the screen's view before they are
        // compared, since each frame is relative to its own parent. With y growing downwards, the
        // message is clear when its top is at or below the box's bottom.
        const double messageTop = message->convert(platform::Point { 0, 0 }, screen->view().get()).y;
        const double boxBottom = box->convert(platform::Point { 0, box->frame().height() }, screen->view().get()).y;
        EXPECT_GE(messageTop, boxBottom);
    }

    // Loaded offline, the screen raised nothing: a close of the host's window has nothing to withdraw and
    // hears the cancellation at once, back online or not, so that the window closes.
    TEST_F(UPIPaymentViewTest, ClosingTheWindowWithNothingRaisedIsTheCancellationAtOnce)
    {
        for (const bool backOnline : { true, false }) {
            open(false);
            // Changed after the screen has loaded: the connection's return must not send the
            // collect request late, nor turn the close into a withdrawal.
            harness.network.setReachable(backOnline);
            const auto closing = std::make_shared<testing::RecordingCallBack>();
            EXPECT_TRUE(screen->askToLeave(closing)) << backOnline;
            // Runs the pending work without advancing the clock, so the report checked below came
            // with no delay.
            harness.time->runUntilIdle();
            EXPECT_TRUE(harness.network.http().requests().empty()) << backOnline;
            ASSERT_EQ(closing->reports.size(), 1U) << backOnline;
            EXPECT_EQ(closing->reports[0].status, S::TXN_UPI_CANCELLED_CODE) << backOnline;
            EXPECT_FALSE(shown()) << backOnline;
            harness.time->advance(UPICollectLife::settleLimit + 10);
            // After the longest settling time there is still one report, so no timer was left that
            // would answer the close again.
            EXPECT_EQ(closing->reports.size(), 1U) << backOnline;
        }
        EXPECT_TRUE(callback->reports.empty());
    }

    // Loaded offline, the screen says that nothing went out; its Cancel has nothing to withdraw, online
    // again or not, and only takes the customer back to the address screen.
    TEST_F(UPIPaymentViewTest, OfflineNothingIsSentAndCancelOnlyClosesTheScreen)
    {
        for (const bool backOnline : { false, true }) {
            open(false);
            EXPECT_TRUE(harness.network.http().requests().empty()) << backOnline;
            EXPECT_EQ(ModesHarness::toastText(), "No Internet Connection!") << backOnline;
            EXPECT_EQ(sendingText(), "No payment request was sent to your UPI app.") << backOnline;
            harness.network.setReachable(backOnline);
            // Cancel can be tapped here, unlike while a collect request is waiting for its answer,
            // because it is the customer's way back.
            ASSERT_TRUE(tapCancel()) << backOnline;
            harness.time->runUntilIdle();
            EXPECT_FALSE(shown()) << backOnline;
            harness.time->advance(UPICollectLife::settleLimit + 10);
            EXPECT_TRUE(harness.network.http().requests().empty()) << backOnline;
        }
        // Differs from closing the window: no one is waiting for an outcome, and the customer can
        // still pay, so the host hears nothing.
        EXPECT_TRUE(callback->reports.empty());
    }

} // namespace
} // namespace tarnwick
