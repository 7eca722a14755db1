/*
 * Drives the bank page through a scripted web engine and checks which outcome it reports to its
 * payment callback, and when. open() pushes the page and lets it load its form; the tests then
 * finish or fail loads, answer the back question or pop the page. Reports are collected in root,
 * and a page hands over at most one. A card validation error is the exception: it reports nothing
 * and returns to the screen below after a toast. Work is queued on virtual time, so most steps
 * need runUntilIdle or advance before their effect shows.
 */
#include "checkout/session/WebPaymentViewController.h"

#include "SessionTestSupport.h"
#include "checkout/session/TimeProgress.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/dispatch/Date.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/ScriptedWebEngine.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ToastView.h"
#include "platform/web/WebView.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::testing::ScreenDriver;
    using platform::testing::ScriptedWebEngine;
    using testing::CheckoutHarness;
    using S = StaticDataModel;

    // Completion addresses are told apart by gateway as well as by path. Pages opened without a
    // mode of their own use the test gateway, so complete() defaults to that one.
    const std::string testCompletion = CheckoutHarness::testBase + "/webservice/success_url";
    const std::string liveCompletion = CheckoutHarness::liveBase + "/webservice/success_url";

    class WebPaymentTest : public ::testing::Test {
    protected:
        void SetUp() override { harness.presentCheckout(); }
        // The countdown is shared by the whole process and some tests start it, so it is stopped
        // here for the next test.
        void TearDown() override { TimeProgress::timeProgress().setTimerInvalidate(); }

        // Pushes a bank page for a record in `mode` (none: no record) and lets it load its form.
        void open(std::optional<std::string> mode = "test")
        {
            // Callback, payment and parameters are set before the push, because the page chooses
            // its gateway and loads its form once its view has loaded.
            bank->paymentCallback = root;
            bank->payment = mode ? CheckoutHarness::payment(*mode) : nullptr;
            bank->setUp(params);
            harness.checkout->pushViewController(bank, true);
            harness.time->runUntilIdle();
        }
        // webView is a weak pointer and is filled when the page's view loads, so this may be
        // called only after open(). The cast holds because the engines scope below is in force
        // when the view is made.
        ScriptedWebEngine& engine() const { return static_cast<ScriptedWebEngine&>(bank->webView.lock()->engine()); }
        // The completion page at `url` finishes loading with `responseData` as its serialised response_data.
        void complete(const std::string& responseData, const std::string& url = testCompletion)
        {
            // The script's answer has to be in place before the load finishes, since that is what
            // makes the page ask for it.
            engine().setScriptResult(WebPaymentViewController::responseDataScript, responseData);
            engine().finishLoad(url);
            harness.time->runUntilIdle();
        }
        std::vector<std::string> statuses() const
        {
            std::vector<std::string> result;
            for (const auto& report : root->reports)
                result.push_back(report.status);
            return result;
        }

        // Stands first so that it takes effect before any page is built and outlasts them all.
        ScriptedWebEngine::Scope engines;
        CheckoutHarness harness;
        std::shared_ptr<testing::RecordingCallBack> root = std::make_shared<testing::RecordingCallBack>();
        std::shared_ptr<WebPaymentViewController> bank = std::make_shared<WebPaymentViewController>();
        // The bank name carries an ampersand, both kinds of quote and angle brackets, which have a
        // meaning in HTML, so the expected form covers such characters as well.
        BankPage::Params params { { "access_key", "AK" }, { "paymentoption", "netbankingview" },
            { "bankname", "Tom & Jerry's \"Bank\" <1>" } };
    };

    // Just the exact text "test" selects the test gateway. "Test" with a capital, "live" and a
    // missing payment record all submit to the live one.
    TEST_F(WebPaymentTest, LoadsTheFormForItsGatewayOnceTheViewHasLoaded)
    {
        const struct {
            std::optional<std::string> mode;
            std::string submitAddress;
        } cases[] = {
            { "test", CheckoutHarness::testBase + "/webservice/submitInitiatePayment" },
            { "Test", CheckoutHarness::liveBase + "/webservice/submitInitiatePayment" },
            { "live", CheckoutHarness::liveBase + "/webservice/submitInitiatePayment" },
            { std::nullopt, CheckoutHarness::liveBase + "/webservice/submitInitiatePayment" },
        };
        for (const auto& c : cases) {
            bank = std::make_shared<WebPaymentViewController>();
            open(c.mode);
            // ASSERT, not EXPECT, because the next line reads the first entry. The size of 1 also
            // shows that the form is loaded once.
            ASSERT_EQ(engine().loadedHTML().size(), 1U);
            EXPECT_EQ(engine().loadedHTML()[0], BankPage::form(BankPage::bankPageParams(params), c.submitAddress));
        }
    }

    TEST_F(WebPaymentTest, SetUpClearsTheRedirectMarkers)
    {
        const auto defaults = platform::UserDefaults::standard();
        for (const char* key : { "USER-CANCELLED-ON-VERIFY", "USER-CANCELLED", "ON-REDIRECT-URL", "OTHER" })
            defaults->setBool(key, true);
        // Even an empty set of parameters clears the three markers, while a key that is not one of
        // them stays.
        bank->setUp({});
        EXPECT_FALSE(defaults->contains("USER-CANCELLED-ON-VERIFY"));
        EXPECT_FALSE(defaults->contains("USER-CANCELLED"));
        EXPECT_FALSE(defaults->contains("ON-REDIRECT-URL"));
        EXPECT_TRUE(defaults->contains("OTHER"));
    }

    TEST_F(WebPaymentTest, TheCountdownStandsStillOnTheBankPage)
    {
        TimeProgress::setup(harness.checkout, platform::Date::now());
        harness.time->runUntilIdle();
        harness.time->advance(10);
        open();
        // Far more than the 900 s of a session pass here, yet the page stays on top and the label
        // keeps the 890 s that were left when it opened.
        harness.time->advance(3600);
        EXPECT_EQ(harness.checkout->topViewController(), bank);
        EXPECT_EQ(TimeProgress::timeProgress().getTimerLabel(*bank->view())->text(), "14:50");
    }

    TEST_F(WebPaymentTest, OnlyTheExactCompletionAddressOfItsGatewayEndsThePayment)
    {
        open();
        // Each of these differs from the right address in one way: another page, a query, a
        // fragment, a trailing slash, the other gateway or the case of the path. All of them come
        // with a success answer, so a match that is too loose would show up as a report.
        for (const std::string& url : { std::string("about:blank"), testCompletion + "?x=1", testCompletion + "#top",
                 testCompletion + "/", liveCompletion, CheckoutHarness::testBase + "/WEBSERVICE/success_url" })
            complete(R"({"flag":0,"status":"success"})", url);
        EXPECT_TRUE(root->reports.empty());
        // The earlier loads must not have used up the page's single report either; the exact
        // address still gets through.
        complete(R"({"flag":0,"status":"success"})");
        EXPECT_EQ(statuses(), std::vector<std::string> { S::TXN_SUCCESS_CODE });
    }

    // With flag 0 the status decides between success and failure, and an empty text or a JSON
    // array counts as failure too. With flag 1 the error fields decide: "fail" in error_status
    // gives the retry code, but the same word in error beside an empty error_status gives the
    // not-allowed code. The data is compared as raw text, so parsing it and writing it out again
    // would break the first row, which has spaces after its commas.
    TEST_F(WebPaymentTest, ReportsThePagesTextUnchangedWithItsCode)
    {
        const struct {
            std::string responseData;
            std::string status;
        } cases[] = {
            { R"({"flag":0, "status":"success", "txnid":"T-1", "amount":"100.00"})", S::TXN_SUCCESS_CODE },
            { R"({"flag":0,"status":"failure"})", S::TXN_FAILED_CODE },
            { "", S::TXN_FAILED_CODE },
            { "[1,2]", S::TXN_FAILED_CODE },
            { R"({"flag":1,"error_status":"fail"})", S::TXN_ERROR_RETRY_FAILED_CODE },
            { R"({"flag":1,"error":"noretry"})", S::TXN_ERROR_NO_RETRY_CODE },
            { R"({"flag":1,"error_status":"","error":"fail"})", S::TXN_ERROR_TXN_NOT_ALLOWED_CODE },
        };
        for (const auto& c : cases) {
            root->reports.clear();
            // A page that has reported stays silent, so each row needs a new one.
            bank = std::make_shared<WebPaymentViewController>();
            open();
            complete(c.responseData);
            ASSERT_EQ(root->reports.size(), 1U) << c.responseData;
            EXPECT_EQ(root->reports[0].data, c.responseData);
            EXPECT_EQ(root->reports[0].status, c.status);
        }
    }

    TEST_F(WebPaymentTest, ReportsOnlyItsFirstOutcome)
    {
        open();
        complete(R"({"flag":0,"status":"success"})");
        complete(R"({"flag":1,"error_status":"fail"})");
        bank->btnBackNav(nullptr);
        // The tap's result is left unchecked, since what matters is that no second report follows,
        // whether or not a question came up.
        ScreenDriver::tapAlertAction("Yes");
        harness.time->runUntilIdle();
        EXPECT_EQ(statuses(), std::vector<std::string> { S::TXN_SUCCESS_CODE });
    }

    // The failing page may be the submit address, a page of the bank or the completion page
    // itself. The engine's error text is passed on as the report's data.
    TEST_F(WebPaymentTest, APageOfTheBankRoadThatCannotLoadEndsWithServerError)
    {
        const std::string submit = CheckoutHarness::testBase + "/webservice/submitInitiatePayment";
        const struct {
            std::string url;
            std::string error;
        } cases[] = {
            { submit, "net::ERR_CONNECTION_REFUSED" },
            { "https://bank.example/acs", "net::ERR_NAME_NOT_RESOLVED" },
            { testCompletion, "net::ERR_SSL_PROTOCOL_ERROR" },
        };
        for (const auto& c : cases) {
            root->reports.clear();
            bank = std::make_shared<WebPaymentViewController>();
            open();
            // One page has loaded before the failure, so the rows cover errors in the middle of
            // the payment and not just on the very first load.
            engine().finishLoad(submit);
            harness.time->runUntilIdle();
            engine().failLoad(c.url, c.error);
            harness.time->runUntilIdle();
            ASSERT_EQ(root->reports.size(), 1U) << c.error;
            EXPECT_EQ(root->reports[0].data, c.error);
            EXPECT_EQ(root->reports[0].status, S::TXN_ERROR_SERVER_ERROR_CODE);
            // A failure stops the indicator at once, without the three seconds it keeps turning
            // after a finished load.
            EXPECT_FALSE(bank->actIndi->isAnimating());
            engine().failLoad(c.url, c.error);
            complete(R"({"flag":0,"status":"success"})");
            EXPECT_EQ(root->reports.size(), 1U) << "one result only";
        }
    }

    TEST_F(WebPaymentTest, ADeadRendererEndsWithServerError)
    {
        open();
        engine().finishLoad("https://bank.example/acs");
        // The reason given for the lost process becomes the report's data, in the same way as the
        // text of a failed load.
        engine().terminateRenderProcess("The page's renderer process was killed.");
        harness.time->runUntilIdle();
        ASSERT_EQ(root->reports.size(), 1U);
        EXPECT_EQ(root->reports[0].data, "The page's renderer process was killed.");
        EXPECT_EQ(root->reports[0].status, S::TXN_ERROR_SERVER_ERROR_CODE);
    }

    TEST_F(WebPaymentTest, AFailedLoadAfterTheCompletionPageDoesNotReplaceItsOutcome)
    {
        open();
        // The steps of complete() are written out here because it would run the queue. Finish and
        // failure both arrive before the queue runs, and the completion page that came first must
        // win over the error.
        engine().setScriptResult(WebPaymentViewController::responseDataScript, R"({"flag":0,"status":"success"})");
        engine().finishLoad(testCompletion);
        engine().failLoad(testCompletion, "net::ERR_CONNECTION_RESET");
        harness.time->runUntilIdle();
        EXPECT_EQ(statuses(), std::vector<std::string> { S::TXN_SUCCESS_CODE });
    }

    TEST_F(WebPaymentTest, WithoutACallbackNothingHappensAtTheCompletionPage)
    {
        open();
        // The callback is taken away only after the page has opened. The answer is a card
        // validation error, which would show a toast and leave the page after 2 s, so 5 s of
        // waiting prove that neither happens.
        bank->paymentCallback = nullptr;
        complete(R"({"flag":1,"error_status":"cardvalidation"})");
        harness.time->advance(5);
        EXPECT_EQ(harness.checkout->topViewController(), bank);
        EXPECT_EQ(ScreenDriver::currentToast(), nullptr);
    }

    // On the session's clock the bank page opens at 100 s, the answer comes at 150 s, the card
    // screen returns at 152 s, its toast ends at 155 s and the label is read at 156 s. That leaves
    // 744 s, "12:24", so the time spent on the bank page counts although the label stood still.
    TEST_F(WebPaymentTest, CardValidationReturnsToTheCardScreenWithTheCountdownRunning)
    {
        const auto cardScreen = std::make_shared<platform::ViewController>();
        harness.checkout->pushViewController(cardScreen, false);
        TimeProgress::setup(harness.checkout, platform::Date::now());
        harness.time->runUntilIdle();
        harness.time->advance(100);
        open();
        harness.time->advance(50);
        // Listens from before the answer arrives, or the first of the two announcements would be
        // missed.
        platform::testing::AccessibilityEvents events;
        complete(R"({"flag":1,"error_status":"cardvalidation"})");

        const std::string message = "Sorry,Something went wrong with your card information.Please try again";
        const auto toast = ScreenDriver::currentToast();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->message(), message);
        // Just short of the 2 s the page is still there; the last tenth of a second takes it away.
        harness.time->advance(1.9);
        EXPECT_EQ(harness.checkout->topViewController(), bank);
        harness.time->advance(0.1);
        EXPECT_EQ(harness.checkout->topViewController(), cardScreen);
        harness.time->runUntilIdle();
        EXPECT_TRUE(harness.checkoutIsOpen());
        EXPECT_TRUE(root->reports.empty());

        // The customer reads the toast on the card screen, for its full time.
        const auto returned = platform::Toast::find(*cardScreen->view());
        // The toast must be found in the card screen's own view, as one left on the bank page
        // would go away with it.
        ASSERT_NE(returned, nullptr);
        EXPECT_EQ(returned->message(), message);
        EXPECT_EQ(events.alerts(), (std::vector<std::string> { message, message }))
            << "a screen reader hears it on the bank page and again on the card screen";
        EXPECT_EQ(ScreenDriver::currentToast(), returned);
        // The full 3 s are counted from the return, not from the first showing on the bank page.
        harness.time->advance(2.9);
        EXPECT_EQ(ScreenDriver::currentToast(), returned);

        harness.time->advance(0.1);
        EXPECT_EQ(ScreenDriver::currentToast(), nullptr);
        harness.time->advance(1);
        const auto countdown = TimeProgress::timeProgress().getTimerLabel(*cardScreen->view());
        EXPECT_EQ(countdown->text(), "12:24"); // 156 s after the start
    }

    TEST_F(WebPaymentTest, TheBackQuestionIsHonouredWhileTheCardCorrectionWaits)
    {
        const auto cardScreen = std::make_shared<platform::ViewController>();
        harness.checkout->pushViewController(cardScreen, false);
        open();
        complete(R"({"flag":1,"error_status":"cardvalidation"})");
        // Halfway through the 2 s wait. A card validation error is no reported outcome, so the
        // back question can still give one.
        harness.time->advance(1);
        bank->btnBackNav(nullptr);
        ASSERT_TRUE(ScreenDriver::tapAlertAction("Yes"));
        EXPECT_EQ(statuses(), std::vector<std::string> { S::TXN_BANK_BACK_PRESSED_CODE });
        // The wait would have run out 1 s ago. The confirmed answer must have cancelled the return
        // to the card screen, or the page would be gone from the top.
        harness.time->advance(2);
        EXPECT_EQ(harness.checkout->topViewController(), bank) << "the checkout is the root's to close now";
        complete(R"({"flag":1,"error_status":"cardvalidation"})");
        EXPECT_EQ(root->reports.size(), 1U);
    }

    TEST_F(WebPaymentTest, TheBackQuestionReportsOnlyWhenConfirmed)
    {
        open();
        bank->btnBackNav(nullptr);
        const auto alert = ScreenDriver::presentedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), "Confirm");
        EXPECT_EQ(alert->message(), "Are you sure you want to cancel?");
        // "No" must leave the page as it was, so that it can ask again and still report.
        ASSERT_TRUE(ScreenDriver::tapAlertAction("No"));
        harness.time->runUntilIdle();
        EXPECT_TRUE(root->reports.empty());
        EXPECT_TRUE(harness.checkoutIsOpen());
        EXPECT_EQ(harness.checkout->topViewController(), bank);

        bank->btnBackNav(nullptr);
        ASSERT_TRUE(ScreenDriver::tapAlertAction("Yes"));
        ASSERT_EQ(root->reports.size(), 1U);
        EXPECT_EQ(root->reports[0].data, R"({"Error": "bank_back_pressed"})");
        // The length of 30 includes the single space after the colon; the text is passed on
        // exactly as written.
        EXPECT_EQ(root->reports[0].data.size(), 30U);
        EXPECT_EQ(root->reports[0].status, S::TXN_BANK_BACK_PRESSED_CODE);
    }

    TEST_F(WebPaymentTest, LeavingTheStackWithoutAnOutcomeReportsAndClosesOnlyTheCheckout)
    {
        open();
        // Popping the page skips its back question, so the page itself has to notice that it left
        // without an outcome. It then reports a back press and closes the checkout, but not the
        // host's screen beneath.
        harness.checkout->popViewController(true);
        harness.time->runUntilIdle();
        EXPECT_EQ(statuses(), std::vector<std::string> { S::TXN_BANK_BACK_PRESSED_CODE });
        EXPECT_FALSE(harness.checkoutIsOpen());
        EXPECT_TRUE(harness.hostScreenIsOpen());
    }

    TEST_F(WebPaymentTest, BeingCoveredChangesNothing)
    {
        open();
        // The alert covers the page without taking it off the stack, which must not be mistaken
        // for leaving.
        bank->btnBackNav(nullptr);
        harness.time->runUntilIdle();
        EXPECT_TRUE(root->reports.empty());
        EXPECT_TRUE(harness.checkoutIsOpen());
    }

    TEST_F(WebPaymentTest, TheIndicatorStopsThreeSecondsAfterEachLoad)
    {
        open();
        EXPECT_TRUE(bank->actIndi->isAnimating());
        engine().finishLoad("about:blank");
        // At 2.9 s after the load the indicator still turns; at 3 s it has stopped and is hidden
        // as well.
        harness.time->advance(2.9);
        EXPECT_TRUE(bank->actIndi->isAnimating());
        harness.time->advance(0.1);
        EXPECT_FALSE(bank->actIndi->isAnimating());
        EXPECT_TRUE(bank->actIndi->isHidden());
    }

} // namespace
} // namespace tarnwick
