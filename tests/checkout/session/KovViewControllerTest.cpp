/*
 * Runs whole checkouts against a scripted network and a test clock, and checks what the host
 * hears, when it hears it and which screens and windows are left. The base fixture opens a
 * checkout from the host's screen and feeds it the session reply; tests then report results
 * through the checkout's root, its buttons or a window close. Derived fixtures build on that
 * state: a UPI collect screen, a request followed after a refused withdrawal, and a bank page.
 * Requests wait until a test answers them, so the order of answers and clock steps is the order of
 * events being tested.
 */
#include "checkout/entry/CheckoutStoryboard.h"
#include "checkout/session/KovViewController.h"

#include "SessionTestSupport.h"
#include "checkout/host/Constants.h"
#include "checkout/host/Logger.h"
#include "checkout/kit/Spinner.h"
#include "checkout/kit/TextField.h"
#include "checkout/session/FirstWorkingScreen.h"
#include "checkout/session/TimeProgress.h"
#include "checkout/session/WebPaymentViewController.h"
#include "checkout/session/sessionExpireView.h"
#include "checkout/upi/UPICollectLife.h"
#include "checkout/upi/UPIPaymentView.h"
#include "checkout/upi/UPIView.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "paywithtarnwick/paywithtarnwick_c.h"
#include "platform/dispatch/Date.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HttpResponse.h"
#include "platform/testing/ConsoleCapture.h"
#include "platform/testing/ScriptedWebEngine.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnwick {
namespace {

    using platform::HttpResponse;
    using platform::Json;
    using platform::testing::ScreenDriver;
    using testing::CheckoutHarness;
    using S = StaticDataModel;

    // Has no members of its own: the payment and kovCallBack that a test reads from it come from
    // its bases. Registered in place of a real chooser, it lets a test see what the checkout hands
    // to the first screen it pushes.
    class StandInChooser : public platform::ViewController, public FirstWorkingScreen { };
    // A type separate from the chooser, though just as empty, so that a dynamic cast of the top
    // screen tells which of the two the checkout pushed.
    class StandInCoupons : public platform::ViewController, public FirstWorkingScreen { };
    // A screen presented over the checkout with a question of its own for leaving; the test answers it.
    class StandInDialog : public CheckoutViewController {
    public:
        // Keeps the callback instead of answering at once, so the test can choose the moment of
        // the answer. Returning true says the dialog has taken the question on; the checkout then
        // shows no alert of its own and the window waits.
        bool askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo) override
        {
            asked = reportTo;
            return true;
        }
        // Null until the checkout asks, so it also proves that the question reached this dialog.
        // It is a shared pointer because the answer is given through it later, after askToLeave()
        // has returned.
        std::shared_ptr<PaymentCallBack> asked;
    };

    // The host: every result, and whether the checkout was still open when it came.
    class HostCallback : public PayWithTarnwickCallback {
    public:
        // Appends to both vectors in one call, so index i in each belongs to the same result. The
        // open state is sampled here, during the call, because the checks run later, when the
        // checkout may have closed. An unset checkoutOpen counts as closed.
        void KovCallback(const Json& data) override
        {
            results.push_back(data);
            openAtCall.push_back(checkoutOpen && checkoutOpen());
        }
        std::vector<Json> results;
        // Runs parallel to `results`. A loop that reads openAtCall[0] has to clear both vectors
        // before each row, or index 0 would still describe an earlier checkout.
        std::vector<bool> openAtCall;
        std::function<bool()> checkoutOpen;
    };

    // A session reply with two modes switched on, which gives the list "Debit Card", "Net
    // Banking". Its access_key ends up in the record's access_token, and its domain becomes the
    // title of the checkout's root screen.
    const std::string startedReply = R"({"status":true,"public_key":"KEY","data":{"access_key":"AK-7",
        "domain":"shop.example","enable_debit":1,"enable_net_banking":1}})";

    class KovTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            CheckoutStoryboard::registerScenes();
            platform::Storyboard::registerScene<StandInChooser>(Constants::storyBoardName, "PaymentOptionsView");
            platform::Storyboard::registerScene<StandInCoupons>(Constants::storyBoardName, "CouponViewController");
            // Captures the fixture, not a particular checkout: isOpen() reads the `checkout`
            // member at the moment of the call, so the same callback serves each checkout a test
            // opens in turn.
            host->checkoutOpen = [this] { return isOpen(); };
            // The callback is set for the whole process rather than for one checkout, which is why
            // a test may open several checkouts after this single call and why TearDown() has to
            // take it back.
            PayWithTarnwick::setUp(host);
        }
        void TearDown() override
        {
            platform::Storyboard::unregisterScene(Constants::storyBoardName, "PaymentOptionsView");
            platform::Storyboard::unregisterScene(Constants::storyBoardName, "CouponViewController");
            // The countdown belongs to a shared TimeProgress object that outlives the fixture.
            // Several tests end with the checkout still open, and their running timer would
            // otherwise carry over into the next test.
            TimeProgress::timeProgress().setTimerInvalidate();
            // Detaches the host, whose checkoutOpen lambda points at this fixture, before the
            // fixture is destroyed.
            PayWithTarnwick::setUp(nullptr);
        }

        // Opens a checkout for `record` (a new one by default) from the host's presented screen; the
        // session start waits for an answer.
        void open(std::shared_ptr<Payment> record = CheckoutHarness::payment())
        {
            // Kept in the fixture so that tests can check that the very same record reaches the
            // screens, and can hand it to screens they build themselves.
            payment = std::move(record);
            PayWithTarnwick::invokePaymentOptionsView(payment, harness.hostScreen);
            // The checkout is what the host's screen now presents. From here on `checkout` and
            // `kov` stand for the newest checkout, and the fixture lets go of the one before.
            checkout = std::dynamic_pointer_cast<platform::NavigationController>(
                harness.hostScreen->presentedViewController());
            // A gtest ASSERT returns from the function it stands in, so it needs a helper that
            // returns void, as here. The calling test itself goes on after a failure.
            ASSERT_NE(checkout, nullptr);
            // The root is the first controller on the stack. Tests later compare the top screen
            // with `kov` to see that the checkout has gone back to its root.
            kov = std::dynamic_pointer_cast<KovViewController>(checkout->viewControllers().front());
            ASSERT_NE(kov, nullptr);
        }
        void answerSession(const HttpResponse& response)
        {
            // The session request went out as the checkout opened: it waits for this answer.
            ASSERT_TRUE(harness.network.http().answer(response, "/webservice/initiateLink"));
            // Runs the work that the answer queued, so the checks that follow see settled screens.
            // It does not run the countdown out; that takes advance().
            harness.time->runUntilIdle();
        }
        void openStarted(const std::string& reply = startedReply, std::shared_ptr<Payment> record = CheckoutHarness::payment())
        {
            // The record is moved on to open(), which stores it in `payment`. Without an argument
            // the default makes a new record for each call, so the rows of a loop do not share
            // one.
            open(std::move(record));
            answerSession(HttpResponse::answer(200, reply));
        }
        // "SessionExpiry" as the expired screen of `root`'s checkout posts it.
        static void postExpiry(const std::weak_ptr<const void>& root)
        {
            // The root travels with the notification and ties an expiry to one checkout. Taking a
            // weak pointer lets a test post for a root that has already been destroyed, or for no
            // root at all, without keeping anything alive.
            platform::NotificationCenter::defaultCenter().post("SessionExpiry", root);
        }
        // Compares identities, so a different controller presented by the host's screen does not
        // count as open. Before the first open() `checkout` is null and the answer is false.
        bool isOpen() const { return checkout && harness.hostScreen->presentedViewController() == checkout; }
        // The window the host's screens and the checkout are on.
        static std::shared_ptr<platform::Window> window() { return platform::Application::shared().keyWindow(); }
        // Filters the network's request log, which keeps growing through a test with several
        // checkouts. Loops therefore note the count before a row and expect that count plus one,
        // not a fixed number.
        std::vector<platform::HttpRequest> cancelRequests() const
        {
            std::vector<platform::HttpRequest> found;
            for (const auto& request : harness.network.http().requests())
                if (request.url.text().find("/webservice/retryCancelled") != std::string::npos)
                    found.push_back(request);
            return found;
        }
        // The encoded value of `name` in a form body.
        static std::string formValue(const std::string& body, const std::string& name)
        {
            // The "=" is part of the key, so a search for "status" cannot match a longer field
            // name that merely begins with it. It also keeps a match from crossing a "&", since
            // the key contains none.
            const std::string key = name + "=";
            // For "status=1&cancellation_reason=" the first pass covers 0 to 8. The second starts
            // at 9 and ends at 29, the body's size; the key is 20 long, so the value has length 29
            // - 9 - 20 = 0 and comes back as an empty string.
            for (std::size_t start = 0; start <= body.size();) {
                // Without a further "&" find() gives npos, the largest size, and min() turns it
                // into the body's end.
                const std::size_t end = std::min(body.find('&', start), body.size());
                if (body.compare(start, key.size(), key) == 0)
                    return body.substr(start + key.size(), end - start - key.size());
                // After the last pair this makes start one more than the body's size, which ends
                // the loop before compare() could be given a position past the end.
                start = end + 1;
            }
            // Keeps a missing field apart from one sent with an empty value; the cancellation test
            // expects the latter when there is no reason to send.
            return "<absent>";
        }
        static std::string text(const std::weak_ptr<platform::Label>& label)
        {
            // Tells a label whose text is unset from one that shows an empty string; the error
            // panel tests rely on the difference. The label must still be alive, as the locked
            // pointer is used without a check.
            return label.lock()->text().value_or("<no text>");
        }

        // Declared first and so destroyed last: the screens, the record and the host below are
        // released while the harness with its network and clock still exists.
        CheckoutHarness harness;
        std::shared_ptr<HostCallback> host = std::make_shared<HostCallback>();
        std::shared_ptr<Payment> payment;
        std::shared_ptr<platform::NavigationController> checkout;
        std::shared_ptr<KovViewController> kov;
    };

    TEST_F(KovTest, AStartedSessionStartsTheCountdownAndPushesTheChooser)
    {
        // Leaves the session request unanswered on purpose, because the loader and its text can be
        // checked only in this state.
        open();
        EXPECT_FALSE(kov->loaderView.lock()->isHidden());
        EXPECT_TRUE(kov->errorView.lock()->isHidden());
        EXPECT_EQ(kov->spinner->text(), "Loading ...");
        answerSession(HttpResponse::answer(200, startedReply));

        EXPECT_EQ(payment->access_token, "AK-7");
        const auto chooser = std::dynamic_pointer_cast<StandInChooser>(checkout->topViewController());
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->payment, payment);
        // The cast turns the controller into its PaymentCallBack base before the addresses are
        // compared, since a base part may lie at another address than the object that contains it.
        EXPECT_EQ(chooser->kovCallBack.get(), static_cast<PaymentCallBack*>(kov.get()));
        ASSERT_NE(TimeProgress::timeProgress().timer, nullptr);
        EXPECT_TRUE(TimeProgress::timeProgress().timer->isValid());
        EXPECT_TRUE(host->results.empty());
    }

    TEST_F(KovTest, CouponsComeFirstWhenTheSessionOffersThem)
    {
        // isCoupon alone decides the first screen here. The data carries no enable_ switch, so the
        // mode list is expected to be empty as well.
        openStarted(R"({"status":true,"data":{"isCoupon":"yes"}})");
        EXPECT_NE(std::dynamic_pointer_cast<StandInCoupons>(checkout->topViewController()), nullptr);
        EXPECT_TRUE(payment->payment_options.empty());
    }

    TEST_F(KovTest, TheModeListFollowsTheSwitchesInItsFixedOrder)
    {
        // Accepted as on: "1", true, 1.0 and 1. Taken as off: 2, "true", null and 0. Ola-Money
        // comes first in the reply yet last in the list, so the order is the checkout's own. Saved
        // Cards appears because enable_save_card is 1 and customer_cards holds an entry.
        openStarted(R"({"status":true,"data":{"enable_ola_money":"1","enable_emi":true,"enable_upi":2,
            "enable_atm_pin":"true","enable_cash_card":null,"enable_net_banking":1.0,"enable_credit":0,
            "enable_debit":1,"enable_save_card":1,"customer_cards":[{"saved_card_id":1}]}})");
        EXPECT_EQ(payment->payment_options,
            (std::vector<std::string> { "Saved Cards", "Debit Card", "Net Banking", "EMI", "Ola-Money" }));
    }

    TEST_F(KovTest, SavedCardsNeedACard)
    {
        // enable_save_card is on but there is no customer_cards list, so the mode is left out and
        // only UPI remains. The chooser is still pushed for a single mode.
        openStarted(R"({"status":true,"data":{"enable_save_card":1,"enable_upi":1}})");
        EXPECT_EQ(payment->payment_options, std::vector<std::string> { "UPI" });
        EXPECT_NE(std::dynamic_pointer_cast<StandInChooser>(checkout->topViewController()), nullptr);
    }

    TEST_F(KovTest, DispatchesEveryCodeByItsGroup)
    {
        // In each row toHost and closes agree: a code either gives the host a result and ends the
        // checkout, or does neither. The last row passes a literal text instead of a constant, and
        // it too is left without effect. The two user cancellation codes are missing because they
        // go to the gateway first and have their own test.
        const struct {
            std::string status;
            bool toHost;
            bool closes;
        } cases[] = {
            { S::TXN_SUCCESS_CODE, true, true },
            { S::TXN_FAILED_CODE, true, true },
            { S::TXN_BANK_BACK_PRESSED_CODE, true, true },
            { S::TXN_ERROR_SERVER_ERROR_CODE, true, true },
            { S::TXN_UPI_CANCELLED_CODE, true, true },
            { S::TXN_ERROR_RETRY_FAILED_CODE, true, true },
            { S::TXN_ERROR_NO_RETRY_CODE, true, true },
            { S::TXN_ERROR_TXN_NOT_ALLOWED_CODE, true, true },
            { S::TXN_SESSION_EXPIRED_CODE, true, true },
            { S::TXN_TIMEOUT_CODE, false, false },
            { S::TXN_BACKPRESSED_CODE, false, false },
            { S::TXN_INVALID_INPUT_DATA_CODE, false, false },
            { S::TXN_SESSION_STARTED_CODE, false, false },
            { S::TXN_SESSION_CANCELLED_CODE_TRUE, false, false },
            { S::TXN_SESSION_CANCELLED_CODE_FALSE, false, false },
            { "Payment_Successfull", false, false },
        };
        for (const auto& c : cases) {
            host->results.clear();
            host->openAtCall.clear();
            openStarted();
            kov->transactionResponse(R"({"txnid":"T-1","amount":"100.00"})", c.status);
            harness.time->runUntilIdle();
            EXPECT_EQ(isOpen(), !c.closes) << c.status;
            EXPECT_TRUE(harness.hostScreenIsOpen()) << c.status;
            ASSERT_EQ(host->results.size(), c.toHost ? 1U : 0U) << c.status;
            if (!c.toHost) {
                // A code that is not passed on must leave the session running as well, so the
                // countdown has to be still valid, not merely the screen still up.
                EXPECT_TRUE(TimeProgress::timeProgress().timer->isValid()) << c.status;
                // This checkout is still presented, so the test takes it down itself before the
                // next row opens another one from the same host screen.
                harness.hostScreen->dismiss(false);
                continue;
            }
            EXPECT_EQ(host->results[0]["result"], Json(c.status));
            // An expiry drops the data it was reported with: the host gets an empty text although
            // the call passed a valid object. The other codes in this branch pass the parsed
            // object on.
            const Json expected = c.status == S::TXN_SESSION_EXPIRED_CODE
                ? Json("")
                : *Json::parse(R"({"txnid":"T-1","amount":"100.00"})");
            EXPECT_EQ(host->results[0]["payment_response"], expected) << c.status;
            // The result holds exactly "result" and "payment_response"; a further key would fail
            // here.
            EXPECT_EQ(host->results[0].size(), 2U);
            EXPECT_TRUE(host->openAtCall[0]) << c.status << ": the host hears before the checkout closes";
            EXPECT_EQ(TimeProgress::timeProgress().timer, nullptr) << c.status;
        }
    }

    TEST_F(KovTest, DataThatIsNoObjectReachesTheHostAsText)
    {
        // Only a JSON object is handed over as a structure. "[1,2]" does parse, but it is an
        // array, so the host receives the text "[1,2]"; plain text and an empty string stay text
        // too, and the last row arrives as an object.
        for (const std::string data : { "[1,2]", "The network connection was lost.", "", R"({"Error": "bank_back_pressed"})" }) {
            host->results.clear();
            openStarted();
            kov->transactionResponse(data, S::TXN_BANK_BACK_PRESSED_CODE);
            ASSERT_EQ(host->results.size(), 1U);
            const auto object = Json::parse(data);
            // The && binds before the ?, so data that does not parse and data that parses to
            // something other than an object both end in the text branch.
            EXPECT_EQ(host->results[0]["payment_response"], object && object->isObject() ? *object : Json(data)) << data;
        }
    }

    // The first report settles the checkout. The later ones cover a plain result, a cancellation
    // and an expiry, as these take different roads; the empty request list shows that the late
    // cancellation does not even reach the gateway.
    TEST_F(KovTest, OnlyTheFirstReportOfACheckoutCounts)
    {
        openStarted();
        kov->transactionResponse("{}", S::TXN_SUCCESS_CODE);
        kov->transactionResponse("{}", S::TXN_FAILED_CODE);
        kov->transactionResponse("{}", S::TXN_USERCANCELLED_CODE);
        postExpiry(kov);
        harness.time->runUntilIdle();
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_SUCCESS_CODE));
        EXPECT_TRUE(cancelRequests().empty());
    }

    TEST_F(KovTest, ACancellationTellsTheGatewayThenClosesThenTellsTheHost)
    {
        // TXN_USERCANCELLED_CODE is sent as status "1" and TXN_USER_FAILED_CODE as "3". A reason
        // is sent only for the former and only if it is a string: the number 5, a missing key and
        // data that is not JSON give an empty field. "Changed my mind & more" is form-encoded,
        // with + for spaces and %26 for the ampersand.
        const struct {
            std::string data;
            std::string status;
            std::string sentStatus;
            std::string sentReason;
        } cases[] = {
            { R"({"Error": "user canceled","Reason": "Changed my mind & more"})", S::TXN_USERCANCELLED_CODE, "1",
                "Changed+my+mind+%26+more" },
            { R"({"Error": "user canceled"})", S::TXN_USERCANCELLED_CODE, "1", "" },
            { R"({"Error": "user canceled","Reason": 5})", S::TXN_USERCANCELLED_CODE, "1", "" },
            { "not json", S::TXN_USERCANCELLED_CODE, "1", "" },
            { R"({"Reason": "ignored"})", S::TXN_USER_FAILED_CODE, "3", "" },
        };
        for (const auto& c : cases) {
            host->results.clear();
            host->openAtCall.clear();
            openStarted();
            // Puts a screen above the one the session pushed, so that the check of the top screen
            // proves a return to the root and not just a single step back.
            checkout->pushViewController(std::make_shared<platform::ViewController>(), false);
            const auto before = cancelRequests().size();
            kov->transactionResponse(c.data, c.status);
            EXPECT_EQ(checkout->topViewController(), kov) << c.data;
            EXPECT_FALSE(kov->loaderView.lock()->isHidden());
            EXPECT_EQ(TimeProgress::timeProgress().timer, nullptr);
            // At this point the gateway has been asked but has not answered: the loader is up and
            // the countdown is stopped, yet the host must not have heard anything.
            EXPECT_TRUE(host->results.empty());

            harness.network.http().answer(HttpResponse::answer(200, R"({"status":true,"final_response":{"txnid":"T-1"}})"));
            harness.time->runUntilIdle();
            const auto sent = cancelRequests();
            ASSERT_EQ(sent.size(), before + 1) << c.data;
            EXPECT_EQ(formValue(sent.back().body, "status"), c.sentStatus) << c.data;
            EXPECT_EQ(formValue(sent.back().body, "cancellation_reason"), c.sentReason) << c.data;
            EXPECT_FALSE(isOpen());
            ASSERT_EQ(host->results.size(), 1U);
            // The reverse of the codes passed straight to the host: after a cancellation the
            // checkout is already closed when the host is called.
            EXPECT_FALSE(host->openAtCall[0]);
            EXPECT_EQ(host->results[0]["result"], Json(c.status));
            EXPECT_EQ(host->results[0]["payment_response"], *Json::parse(R"({"txnid":"T-1"})"));
        }
    }

    TEST_F(KovTest, TheCancelReplyGoesToTheHostAsItCame)
    {
        // A final_response is passed on even when it is null, since the key is present. Without
        // the key the whole reply goes to the host. A body that is not JSON becomes the fixed text
        // "Error occuerd", spelled exactly so, and a transport failure becomes its own message.
        const struct {
            HttpResponse reply;
            Json expected;
        } cases[] = {
            { HttpResponse::answer(200, R"({"status":true,"final_response":null})"), Json(nullptr) },
            { HttpResponse::answer(200, R"({"status":true,"msg":"cancelled"})"),
                *Json::parse(R"({"status":true,"msg":"cancelled"})") },
            { HttpResponse::answer(200, "<html>oops</html>"), Json("Error occuerd") },
            { HttpResponse::failure("Connection refused"), Json("Connection refused") },
        };
        for (const auto& c : cases) {
            host->results.clear();
            openStarted();
            kov->transactionResponse(R"({"Error": "user canceled"})", S::TXN_USERCANCELLED_CODE);
            harness.network.http().answer(c.reply);
            harness.time->runUntilIdle();
            ASSERT_EQ(host->results.size(), 1U);
            EXPECT_EQ(host->results[0]["payment_response"], c.expected);
        }
    }

    // While the gateway is being told of a cancellation, whatever else reports meanwhile sends nothing
    // more and decides nothing: the gateway's answer alone is the host's one result.
    TEST_F(KovTest, AReportWhileTheCancellationIsOutWaitsForTheGatewaysAnswer)
    {
        const std::string cancelled = R"({"Error": "user canceled","Reason": "Changed my mind"})";
        // The lambdas reach `kov` through the fixture when they run, not when the table is built,
        // so each one reports to the checkout opened for its own row.
        const struct {
            const char* name;
            std::function<void()> report;
        } rows[] = {
            { "the same cancellation", [&] { kov->transactionResponse(cancelled, S::TXN_USERCANCELLED_CODE); } },
            { "the session's end", [&] { postExpiry(kov); } },
            { "the bank page's back",
                [&] { kov->transactionResponse(R"({"Error": "bank_back_pressed"})", S::TXN_BANK_BACK_PRESSED_CODE); } },
            { "a failure", [&] { kov->transactionResponse(R"({"txnid":"T-1","status":"failure"})", S::TXN_FAILED_CODE); } },
        };
        for (const auto& row : rows) {
            host->results.clear();
            openStarted();
            const auto before = cancelRequests().size();
            kov->transactionResponse(cancelled, S::TXN_USERCANCELLED_CODE);
            harness.time->runUntilIdle();

            row.report();
            harness.time->runUntilIdle();
            // The one request is the first cancellation's. Even the row that repeats the same
            // cancellation adds no second request.
            EXPECT_EQ(cancelRequests().size(), before + 1) << row.name;
            EXPECT_TRUE(host->results.empty()) << row.name;

            // Answers by path and asserts that the request was still waiting, so a row cannot pass
            // because the cancellation had already been settled in some other way.
            ASSERT_TRUE(harness.network.http().answer(
                HttpResponse::answer(200, R"({"status":true,"final_response":{"txnid":"T-1"}})"), "/webservice/retryCancelled"))
                << row.name;
            harness.time->runUntilIdle();
            ASSERT_EQ(host->results.size(), 1U) << row.name;
            EXPECT_EQ(host->results[0]["result"], Json(S::TXN_USERCANCELLED_CODE)) << row.name;
            EXPECT_EQ(host->results[0]["payment_response"], *Json::parse(R"({"txnid":"T-1"})")) << row.name;
            EXPECT_FALSE(isOpen()) << row.name;
        }
    }

    // Being offline must not leave the customer waiting for a gateway that cannot be reached: no
    // request goes out, the checkout closes and the host gets the code together with the "No
    // Internet Connection!" text. The session has to start before the network is switched off.
    TEST_F(KovTest, ACancellationOfflineTellsTheHostAtOnce)
    {
        openStarted();
        harness.network.setReachable(false);
        kov->transactionResponse(R"({"Error": "user canceled"})", S::TXN_USER_FAILED_CODE);
        harness.time->runUntilIdle();
        EXPECT_TRUE(cancelRequests().empty());
        EXPECT_FALSE(isOpen());
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_USER_FAILED_CODE));
        EXPECT_EQ(host->results[0]["payment_response"], Json("No Internet Connection!"));
    }

    TEST_F(KovTest, SessionExpiryIsReportedOnceAndNotAfterTheCheckoutHasGone)
    {
        openStarted();
        postExpiry(kov);
        harness.time->runUntilIdle();
        EXPECT_FALSE(isOpen());
        // Posted for a root that has already reported and closed: the count must stay at one. The
        // fixture still holds `kov` here, so the controller is alive and has to ignore the
        // notification itself.
        postExpiry(kov);
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_SESSION_EXPIRED_CODE));
        EXPECT_EQ(host->results[0]["payment_response"], Json(""));

        openStarted();
        kov->transactionResponse("{}", S::TXN_FAILED_CODE);
        harness.time->runUntilIdle();
        // The other half of the rule: the controller is destroyed before the notification comes.
        // The test drops both of its own references, so the final expired() check also shows that
        // nothing else kept the closed checkout alive.
        std::weak_ptr<KovViewController> closed = kov;
        kov.reset();
        checkout.reset();
        postExpiry(closed);
        // The results are not cleared in this test: one is the first checkout's expiry, the other
        // the second checkout's failure.
        EXPECT_EQ(host->results.size(), 2U);
        EXPECT_TRUE(closed.expired());
    }

    // The end of the session is told in two steps. The countdown only brings up the expired
    // screen, and the host hears of it when the customer presses that screen's button. The back
    // button is hidden so that the customer cannot return to a session that has ended.
    TEST_F(KovTest, TheCountdownRunsOutIntoTheExpiredScreenAndItsButtonEndsTheCheckout)
    {
        openStarted();
        harness.time->advance(901);
        ASSERT_TRUE(std::dynamic_pointer_cast<sessionExpireView>(checkout->topViewController()));
        EXPECT_TRUE(host->results.empty());
        const auto expired = std::static_pointer_cast<sessionExpireView>(checkout->topViewController());
        EXPECT_TRUE(expired->navigationItem().hidesBackButton());
        expired->brnBack.lock()->sendActions(platform::ControlEvent::touchUpInside);
        harness.time->runUntilIdle();
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_SESSION_EXPIRED_CODE));
        EXPECT_FALSE(isOpen());
        EXPECT_TRUE(harness.hostScreenIsOpen());
    }

    TEST_F(KovTest, AnExpiryNeverEndsAnotherCheckout)
    {
        openStarted();
        harness.time->advance(901);
        const auto expired = std::static_pointer_cast<sessionExpireView>(checkout->topViewController());
        expired->brnBack.lock()->sendActions(platform::ControlEvent::touchUpInside);
        ASSERT_EQ(host->results.size(), 1U);
        // The host opens the next checkout at once, before the expired screen has finished leaving.
        openStarted();
        // An expiry posted for no root belongs to no checkout. The new one must not take it for
        // its own: it stays open, its countdown goes on, and the only result is still the one from
        // the first checkout.
        postExpiry(std::weak_ptr<const void>());
        harness.time->runUntilIdle();
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(host->results.size(), 1U);
        EXPECT_TRUE(TimeProgress::timeProgress().timer->isValid());
    }

    TEST_F(KovTest, ARecordHandedToASecondCheckoutStartsAfresh)
    {
        const auto record = CheckoutHarness::payment();
        openStarted(startedReply, record);
        // Left in the record by the test so that the second start has something to clear.
        record->selected_coupon = { 4, 9 };
        kov->transactionResponse("{}", S::TXN_FAILED_CODE);
        openStarted(startedReply, record);
        // Two entries rather than four: the list is built anew for the second checkout and not
        // appended to the one from the first.
        EXPECT_EQ(record->payment_options, (std::vector<std::string> { "Debit Card", "Net Banking" }));
        EXPECT_TRUE(record->selected_coupon.empty());
    }

    TEST_F(KovTest, TheExpiredScreenTakenOffTheStackStillReports)
    {
        openStarted();
        harness.time->advance(901);
        // Removes the expired screen without touching its button. The host must still hear the
        // expiry, otherwise the checkout would be left with an ended session and no result.
        checkout->popViewController(true);
        harness.time->runUntilIdle();
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_SESSION_EXPIRED_CODE));
        EXPECT_FALSE(isOpen());
    }

    TEST_F(KovTest, ARefusedSessionShowsTheErrorPanelUntilTheCustomerLeaves)
    {
        open();
        const std::string refusal = R"({"status":false,"msg":"Invalid hash","msg_desc":"Hash mismatch"})";
        answerSession(HttpResponse::answer(200, refusal));
        EXPECT_TRUE(kov->loaderView.lock()->isHidden());
        EXPECT_FALSE(kov->errorView.lock()->isHidden());
        EXPECT_EQ(text(kov->lblErrorTitle), "Unable to start the payment");
        EXPECT_EQ(text(kov->lblErrorSubTitle), "Invalid hash");
        EXPECT_EQ(text(kov->lblErrorDescription), "Hash mismatch");
        EXPECT_EQ(TimeProgress::timeProgress().timer, nullptr);
        // Time alone does not close the error panel or report anything; the result waits for the
        // customer to press Back.
        harness.time->advance(60);
        EXPECT_TRUE(host->results.empty());
        EXPECT_TRUE(isOpen());

        // Pressing Back closes the checkout first and then tells the host, hence the false in
        // openAtCall. The response is the refused reply as an object, with its "status" still the
        // boolean false.
        kov->btnBack.lock()->sendActions(platform::ControlEvent::touchUpInside);
        EXPECT_FALSE(isOpen());
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_FALSE(host->openAtCall[0]);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_ERROR_SERVER_ERROR_CODE));
        EXPECT_EQ(host->results[0]["payment_response"]["msg_desc"], Json("Hash mismatch"));
        EXPECT_EQ(host->results[0]["payment_response"]["status"], Json(false));
    }

    TEST_F(KovTest, TheErrorPanelShowsWhatTheFailureGives)
    {
        // A transport failure gives its message as the subtitle and an empty description. A "msg"
        // that is not a string, here 7, leaves the label without text, while a missing "msg" gives
        // an empty text; the two cases look alike on screen but differ in the label.
        const struct {
            HttpResponse reply;
            std::string subTitle;
            std::string description;
        } cases[] = {
            { HttpResponse::failure("Could not connect to the server."), "Could not connect to the server.", "" },
            { HttpResponse::answer(200, R"({"status":false,"msg":7,"msg_desc":"Try later"})"), "<no text>",
                "Try later" },
            { HttpResponse::answer(200, R"({"status":false})"), "", "" },
        };
        for (const auto& c : cases) {
            open();
            answerSession(c.reply);
            EXPECT_EQ(text(kov->lblErrorSubTitle), c.subTitle);
            EXPECT_EQ(text(kov->lblErrorDescription), c.description);
            // The error panel stays up until it is left, so the checkout is dismissed by hand to
            // free the host's screen for the next row.
            harness.hostScreen->dismiss(false);
        }
    }

    TEST_F(KovTest, ATransportFailureReachesTheHostAsText)
    {
        open();
        answerSession(HttpResponse::failure("Could not connect to the server."));
        kov->btnBack.lock()->sendActions(platform::ControlEvent::touchUpInside);
        // The second press finds the checkout already reported and adds no further result. The
        // button can still be reached because the fixture keeps the controller alive.
        kov->btnBack.lock()->sendActions(platform::ControlEvent::touchUpInside);
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["payment_response"], Json("Could not connect to the server."));
    }

    TEST_F(KovTest, AHandOffWithoutASessionReplyLeavesOnlyTheWayOut)
    {
        open();
        // Calls the hand-off directly while the session request is still unanswered. No countdown
        // starts and no chooser is pushed; the error panel's Back button is what remains.
        kov->initPaymentCallback(payment, "");
        harness.time->runUntilIdle();
        EXPECT_FALSE(kov->errorView.lock()->isHidden());
        EXPECT_EQ(text(kov->lblErrorSubTitle), "");
        EXPECT_EQ(checkout->topViewController(), kov);
        EXPECT_EQ(TimeProgress::timeProgress().timer, nullptr);
        kov->btnBack.lock()->sendActions(platform::ControlEvent::touchUpInside);
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0], *Json::parse(R"({"result":"","payment_response":""})"));
    }

    // Back on the root stops the countdown but is neither a cancellation nor a result: the
    // checkout stays presented and the host hears nothing.
    TEST_F(KovTest, BackOnTheRootStopsTheCountdownAndStaysOpen)
    {
        openStarted();
        checkout->popToRootViewController(false);
        kov->btnBackNav(nullptr);
        EXPECT_EQ(TimeProgress::timeProgress().timer, nullptr);
        EXPECT_TRUE(isOpen());
        EXPECT_TRUE(host->results.empty());
    }

    TEST_F(KovTest, ClosingTheWindowAsksTheCancelQuestionAndClosesOnceTheHostHasHeard)
    {
        openStarted();
        window()->performClose();
        const auto alert = ScreenDriver::presentedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), "Do you really want to cancel the transaction?");
        // Asked while the first question is still up. The comparison is by identity, so replacing
        // the alert with an equal one would fail as well.
        window()->performClose();
        EXPECT_EQ(ScreenDriver::presentedAlert(), alert) << "a second request asks nothing more";
        ASSERT_TRUE(ScreenDriver::tapAlertAction("Cancel"));
        harness.time->runUntilIdle();
        // "Cancel" here answers the question about cancelling, so it keeps everything as it was:
        // window, checkout and no request to the gateway. The next close may ask again.
        EXPECT_TRUE(window()->isVisible());
        EXPECT_TRUE(isOpen());
        EXPECT_TRUE(cancelRequests().empty());

        window()->performClose();
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        harness.time->runUntilIdle();
        EXPECT_EQ(cancelRequests().size(), 1U);
        // A further close while the gateway is being told neither shuts the window early nor loses
        // the earlier wish to close: the window goes once the reply has produced the host's
        // result.
        window()->performClose();
        EXPECT_TRUE(window()->isVisible()) << "the gateway is told first";
        EXPECT_TRUE(host->results.empty());

        harness.network.http().answer(HttpResponse::answer(200, R"({"status":true,"final_response":{}})"));
        harness.time->runUntilIdle();
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_USERCANCELLED_CODE));
        EXPECT_FALSE(isOpen());
        EXPECT_FALSE(window()->isVisible());
    }

    TEST_F(KovTest, ClosingTheWindowOnTheBankPageAsksTheBackQuestion)
    {
        // In place before the bank page is created, so that the page's web view runs on a scripted
        // engine instead of a real one.
        platform::testing::ScriptedWebEngine::Scope engines;
        openStarted();
        const auto bank = std::dynamic_pointer_cast<WebPaymentViewController>(
            Constants::getStoryboardInstance()->instantiateViewController("WebPaymentViewController"));
        // The callback and the record are set before the push, so that the page already has them
        // when it appears. The callback is the checkout's root, which carries the "Yes" answer on
        // to the host.
        bank->paymentCallback = kov;
        bank->payment = payment;
        checkout->pushViewController(bank, false);
        harness.time->runUntilIdle();

        window()->performClose();
        const auto alert = ScreenDriver::presentedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), "Confirm");
        // "No" withdraws the wish to close along with the question: window and checkout stay, and
        // a new close has to ask again.
        ASSERT_TRUE(ScreenDriver::tapAlertAction("No"));
        harness.time->runUntilIdle();
        EXPECT_TRUE(window()->isVisible());
        EXPECT_TRUE(isOpen());

        window()->performClose();
        ASSERT_TRUE(ScreenDriver::tapAlertAction("Yes"));
        harness.time->runUntilIdle();
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_BANK_BACK_PRESSED_CODE));
        EXPECT_FALSE(isOpen());
        EXPECT_FALSE(window()->isVisible());
    }

    TEST_F(KovTest, ClosingTheWindowAsksAScreenPresentedOverTheCheckout)
    {
        openStarted();
        const auto dialog = std::make_shared<StandInDialog>();
        // Presented from the top screen, not pushed on the stack, so the checkout has to look
        // beyond its own stack to find who should be asked.
        checkout->topViewController()->present(dialog, false);
        window()->performClose();
        ASSERT_NE(dialog->asked, nullptr);
        EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr);
        EXPECT_TRUE(window()->isVisible());

        // Answers through the callback that the dialog was given, some time after the close. The
        // window closes with this result without being asked again, so the wish to close was kept
        // while the dialog was thinking.
        dialog->asked->transactionResponse(R"({"Error": "user canceled"})", S::TXN_UPI_CANCELLED_CODE);
        harness.time->runUntilIdle();
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_UPI_CANCELLED_CODE));
        EXPECT_FALSE(window()->isVisible());
    }

    // The collect screen asks no question when the window closes: it withdraws the request at the
    // gateway straight away. The window remains visible until that withdrawal is answered, and the
    // host then hears the UPI cancellation code.
    TEST_F(KovTest, ClosingTheWindowOnTheUPICollectScreenWithdrawsTheRequest)
    {
        openStarted();
        const auto collect = std::make_shared<UPIPaymentView>();
        collect->payment = payment;
        collect->paymentCallback = kov;
        // The screen shares the checkout's own paymentFollows object, so a request that outlasts
        // the screen is still known to the checkout.
        collect->paymentFollows = kov->paymentFollows;
        collect->upiAdd = "asha@upi";
        collect->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
        checkout->topViewController()->present(collect, false);
        harness.time->runUntilIdle();
        ASSERT_TRUE(harness.network.http().answer(
            HttpResponse::answer(200, R"({"status":"true","message":"Approve it"})"), "/webservice/submitInitiatePayment"));
        harness.time->runUntilIdle();

        window()->performClose();
        EXPECT_TRUE(window()->isVisible());
        ASSERT_TRUE(harness.network.http().answer(
            HttpResponse::answer(200, R"({"status":"true","payment_response":{"status":"userCancelled"}})"), "/upi/cancelupi"));
        harness.time->runUntilIdle();
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_UPI_CANCELLED_CODE));
        EXPECT_FALSE(isOpen());
        EXPECT_FALSE(window()->isVisible());
    }

    // The UPI collect screen at the session's end, on the checkout's own result road.
    class KovUpiExpiryTest : public KovTest {
    protected:
        // The "status" is the text "true" in the UPI replies that succeed and the boolean false in
        // those that are refused. This reply only says that the request was raised, not that it
        // was paid.
        const HttpResponse accepted = HttpResponse::answer(200, R"({"status":"true","message":"Approve it"})");
        const HttpResponse collectRefused = HttpResponse::answer(200, R"({"status":false,"error":"Invalid VPA"})");
        const HttpResponse pending = HttpResponse::answer(200, R"({"status":"pending"})");
        // Differs from `withdrawn` only in the inner payment_response status. That value is what
        // tells a payment from a withdrawal, whichever request the reply answers.
        const HttpResponse paid = HttpResponse::answer(200, R"({"status":"true","payment_response":{"status":"success"}})");
        const HttpResponse withdrawn
            = HttpResponse::answer(200, R"({"status":"true","payment_response":{"status":"userCancelled"}})");
        // Refusing a withdrawal does not tell whether the payment went through, so the outcome
        // still has to come from a poll.
        const HttpResponse refused = HttpResponse::answer(200, R"({"status":false,"error":"Already paid"})");
        // Leaves open whether the gateway received the request at all, unlike a refusal, which is
        // an answer.
        const HttpResponse lost = HttpResponse::failure("The request timed out.");

        // A started checkout with the collect screen presented over it, its collect request out.
        void presentCollect()
        {
            openStarted();
            collect = std::make_shared<UPIPaymentView>();
            collect->payment = payment;
            collect->paymentCallback = kov;
            collect->paymentFollows = kov->paymentFollows;
            collect->upiAdd = "asha@upi";
            collect->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
            checkout->topViewController()->present(collect, false);
            harness.time->runUntilIdle();
            // The collect request was the last one sent and counts as part of this run: with two
            // requests in the log its index is 1. Everything before it, including earlier rows, is
            // left out by sent().
            firstRequest = harness.network.http().requests().size() - 1;
        }
        void reply(const HttpResponse& response, const std::string& path)
        {
            // A poll and a withdrawal may be waiting at the same time. Naming the path lets a test
            // pick which of them is answered first, and the assertion fails if the expected
            // request never went out.
            ASSERT_TRUE(harness.network.http().answer(response, path)) << path;
            harness.time->runUntilIdle();
        }
        void replyCollect(const HttpResponse& response) { reply(response, "/webservice/submitInitiatePayment"); }
        void replyPoll(const HttpResponse& response) { reply(response, "/upi/checkStatus"); }
        void replyWithdrawal(const HttpResponse& response) { reply(response, "/upi/cancelupi"); }
        // The session started with the checkout; the countdown's tick at 901 s ends it.
        void advanceTo(double secondsFromStart) { harness.time->advance(secondsFromStart - elapsed()); }
        // Measured on the test clock from `started`, which must be set once the checkout is open;
        // until then it is 0 and the result is the time since 1970. advanceTo() takes the
        // difference, so its target has to lie ahead of the current time.
        double elapsed() const { return platform::Date::now().timeIntervalSince1970() - started; }
        // Accepted, then every poll pending until the session's end, which comes while the next poll waits
        // for its turn.
        void pendingUntilTheEnd()
        {
            replyCollect(accepted);
            advanceTo(1.5);
            // Polls are answered at 1.5, 3.5 and so on in steps of 2 seconds. The pass at 897.5 is
            // the last one, as it moves the clock to 899.5 and ends the loop.
            while (elapsed() < 899) {
                replyPoll(pending);
                harness.time->advance(2);
            }
            // Answers the poll at 899.5, so that none is out when the session ends 1.5 seconds
            // later. Left unanswered, it would turn this into the other case, a poll still waiting
            // at the end.
            replyPoll(pending);
            advanceTo(901);
        }
        std::size_t sent(const std::string& path) const
        {
            // Counts by path from firstRequest on. An index past the end of the log, as when
            // nothing was sent, simply gives 0.
            const auto requests = harness.network.http().requests();
            std::size_t count = 0;
            for (std::size_t i = firstRequest; i < requests.size(); ++i)
                count += requests[i].url.text().find(path) != std::string::npos ? 1 : 0;
            return count;
        }
        bool collectShown() const { return checkout->presentedViewController() == collect; }

        std::shared_ptr<UPIPaymentView> collect;
        double started = 0;
        std::size_t firstRequest = 0;
    };

    // The host hears exactly one result in every order of events: the payment's outcome when the gateway
    // tells it, otherwise the expiry, which the customer reaches on the expired screen once the request is
    // withdrawn. No poll goes out beside a withdrawal.
    TEST_F(KovUpiExpiryTest, ACollectRequestOutAtTheSessionsEndEndsInExactlyOneResult)
    {
        // Each row starts with the collect request out and unanswered. `withdrawals` is the exact
        // number of requests to /upi/cancelupi, so a row fails on a repeated withdrawal as much as
        // on a missing one.
        const struct {
            const char* name;
            std::function<void()> events;
            std::string result;
            std::size_t withdrawals;
        } rows[] = {
            { "a poll out at the end answers success",
                [this] {
                    // At 901.5 both a poll and the withdrawal raised by the session's end are
                    // waiting. The poll's success settles the row, and the refusal that comes
                    // afterwards must change nothing.
                    replyCollect(accepted);
                    advanceTo(901.5);
                    replyPoll(paid);
                    replyWithdrawal(refused);
                },
                S::TXN_SUCCESS_CODE, 1 },
            { "a poll out at the end answers success after the withdrawal is refused",
                [this] {
                    // The refusal comes first this time and decides nothing by itself, as the poll
                    // already out may still bring the payment.
                    replyCollect(accepted);
                    advanceTo(901.5);
                    replyWithdrawal(refused);
                    replyPoll(paid);
                },
                S::TXN_SUCCESS_CODE, 1 },
            { "a poll out at the end answers pending, then the withdrawal is confirmed",
                [this] {
                    // A pending answer while the withdrawal is still out must not raise another
                    // one; the count stays at 1.
                    replyCollect(accepted);
                    advanceTo(901.5);
                    replyPoll(pending);
                    replyWithdrawal(withdrawn);
                },
                S::TXN_SESSION_EXPIRED_CODE, 1 },
            { "a withdrawal confirmed while a poll is out",
                [this] {
                    // The confirmed withdrawal settles the row. The poll's late answer finds
                    // nothing left to decide, and the expiry stands.
                    replyCollect(accepted);
                    advanceTo(901.5);
                    replyWithdrawal(withdrawn);
                    replyPoll(paid);
                },
                S::TXN_SESSION_EXPIRED_CODE, 1 },
            { "pending at the end, then the withdrawal is confirmed",
                [this] {
                    pendingUntilTheEnd();
                    replyWithdrawal(withdrawn);
                },
                S::TXN_SESSION_EXPIRED_CODE, 1 },
            { "pending at the end, the withdrawal fails, then a poll finds it withdrawn",
                [this] {
                    // The withdrawal's reply is lost, though the gateway may have carried it out.
                    // The next poll reports the request as withdrawn, which settles it just as a
                    // direct confirmation would, without a second withdrawal.
                    pendingUntilTheEnd();
                    replyWithdrawal(lost);
                    harness.time->advance(2);
                    replyPoll(withdrawn);
                },
                S::TXN_SESSION_EXPIRED_CODE, 1 },
            { "the withdrawal fails while a poll is out that answers success",
                [this] {
                    replyCollect(accepted);
                    advanceTo(901.5);
                    replyWithdrawal(lost);
                    replyPoll(paid);
                },
                S::TXN_SUCCESS_CODE, 1 },
            { "the withdrawal fails while a poll is out that answers pending, then the second is confirmed",
                [this] {
                    // After the lost reply the poll still says pending, so the request is alive
                    // and is withdrawn again: one withdrawal at the end of the session and one
                    // after the poll make 2.
                    replyCollect(accepted);
                    advanceTo(901.5);
                    replyWithdrawal(lost);
                    replyPoll(pending);
                    replyWithdrawal(withdrawn);
                },
                S::TXN_SESSION_EXPIRED_CODE, 2 },
            { "pending at the end, the withdrawal refused, then a poll answers success",
                [this] {
                    // The refusal comes at 901 and the next poll goes out within two seconds, so
                    // by 903 there is one to answer.
                    pendingUntilTheEnd();
                    replyWithdrawal(refused);
                    advanceTo(903);
                    replyPoll(paid);
                },
                S::TXN_SUCCESS_CODE, 1 },
            // The gateway may still take the payment: it is followed, for a bounded time.
            { "every withdrawal refused while the request stays pending",
                [this] {
                    // The first withdrawal goes out at the session's end, the second and third
                    // after the first two pending answers. The third pending answer brings no
                    // fourth, so the count is 3, and from there the request is only polled until
                    // settleLimit has passed. With the outcome still unknown, the host gets the
                    // server error code rather than an expiry.
                    pendingUntilTheEnd();
                    for (int attempt = 0; attempt < 3; ++attempt) {
                        replyWithdrawal(refused);
                        harness.time->advance(2);
                        replyPoll(pending);
                    }
                    harness.time->advance(UPICollectLife::settleLimit);
                    // The poll still out when the wait ended: its answer changes nothing.
                    replyPoll(paid);
                },
                S::TXN_ERROR_SERVER_ERROR_CODE, 3 },
            { "the collect request out at the end is accepted, then withdrawn",
                [this] {
                    // No withdrawal goes out while the collect request is unanswered. Only after
                    // the acceptance is there one to answer, and it settles the row as an expiry.
                    advanceTo(901);
                    replyCollect(accepted);
                    replyWithdrawal(withdrawn);
                },
                S::TXN_SESSION_EXPIRED_CODE, 1 },
            { "the collect request out at the end loses its reply, then is withdrawn",
                [this] {
                    // The gateway may hold the request although its reply was lost, so it is
                    // withdrawn just as if it had been accepted.
                    advanceTo(901);
                    replyCollect(lost);
                    replyWithdrawal(withdrawn);
                },
                S::TXN_SESSION_EXPIRED_CODE, 1 },
            { "the collect request out at the end is accepted and paid before its withdrawal",
                [this] {
                    advanceTo(901);
                    replyCollect(accepted);
                    replyWithdrawal(refused);
                    harness.time->advance(2);
                    replyPoll(paid);
                },
                S::TXN_SUCCESS_CODE, 1 },
            { "the collect request out at the end is refused",
                [this] {
                    // A refused collect request does not exist at the gateway, so the expired
                    // screen follows with no withdrawal at all.
                    advanceTo(901);
                    replyCollect(collectRefused);
                },
                S::TXN_SESSION_EXPIRED_CODE, 0 },
            { "the customer's withdrawal out at the end is confirmed",
                [this] {
                    // The customer's own withdrawal is still out when the session ends. It serves
                    // for both: no second one is sent, and the result is the expiry, not the
                    // customer's cancellation.
                    replyCollect(accepted);
                    collect->btnCancel(nullptr);
                    advanceTo(901);
                    replyWithdrawal(withdrawn);
                },
                S::TXN_SESSION_EXPIRED_CODE, 1 },
        };
        for (const auto& row : rows) {
            host->results.clear();
            presentCollect();
            // Has to come before the events, which count their times from here.
            started = platform::Date::now().timeIntervalSince1970();
            row.events();
            // Taken once the row is settled, for comparison after the long wait below; a poll sent
            // later would mean that something still follows the request.
            const std::size_t polls = sent("/upi/checkStatus");
            EXPECT_EQ(sent("/upi/cancelupi"), row.withdrawals) << row.name;
            EXPECT_FALSE(collectShown()) << row.name;
            // With an expiry the host must still be unaware at this point, as the customer first
            // sees the expired screen and reports by its button. A success or an error reaches the
            // host with no further action.
            if (row.result == S::TXN_SESSION_EXPIRED_CODE) {
                EXPECT_TRUE(host->results.empty()) << row.name;
                const auto expired = std::dynamic_pointer_cast<sessionExpireView>(ScreenDriver::visibleViewController());
                ASSERT_NE(expired, nullptr) << row.name;
                expired->brnBack.lock()->sendActions(platform::ControlEvent::touchUpInside);
            }
            // Lets ten minutes pass, so that a forgotten timer could still send a poll or report a
            // second result before the final counts.
            harness.time->advance(600);
            ASSERT_EQ(host->results.size(), 1U) << row.name;
            EXPECT_EQ(host->results[0]["result"], Json(row.result)) << row.name;
            EXPECT_FALSE(isOpen()) << row.name;
            EXPECT_EQ(sent("/upi/checkStatus"), polls) << row.name << ": a poll after the end was settled";
        }
    }

    TEST_F(KovUpiExpiryTest, ClosingTheWindowWhileTheCollectScreenSettlesTheSessionsEndClosesOnTheExpiry)
    {
        presentCollect();
        started = platform::Date::now().timeIntervalSince1970();
        pendingUntilTheEnd();
        // The close comes while the withdrawal is out. No question is asked, as the checkout is
        // already ending; and once the withdrawal is confirmed the host hears the expiry at once,
        // without the expired screen's button being pressed.
        window()->performClose();
        EXPECT_TRUE(window()->isVisible());
        EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr);
        replyWithdrawal(withdrawn);
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_SESSION_EXPIRED_CODE));
        EXPECT_FALSE(isOpen());
        EXPECT_FALSE(window()->isVisible());
    }

    // A collect request whose withdrawal the gateway refused: the checkout follows it while the customer,
    // back on the UPI address screen, ends the checkout by another road.
    class KovUpiFollowTest : public KovUpiExpiryTest {
    protected:
        // Refused like `refused`, but the text says there is nothing to withdraw. In the row that
        // uses it a poll still follows, and that poll's answer settles the matter.
        const HttpResponse noRequest
            = HttpResponse::answer(200, R"({"status":false,"error":"There is no collect request to withdraw"})");
        // The answer to /webservice/retryCancelled, the cancellation of the whole checkout, as
        // opposed to a UPI withdrawal.
        const HttpResponse cancelled
            = HttpResponse::answer(200, R"({"status":true,"final_response":{"status":"cancelled"}})");

        // The collect screen opened from the UPI address screen as the customer pays, `late` seconds into the
        // session, its request out (none when it opens offline).
        void payByUPI(double late = 0, bool online = true)
        {
            openStarted();
            started = platform::Date::now().timeIntervalSince1970();
            // Moves on within the session before the customer pays, so that a follow started here
            // can still be running when the session ends at 901 seconds.
            harness.time->advance(late);
            const auto address = std::dynamic_pointer_cast<UPIView>(
                Constants::getStoryboardInstance()->instantiateViewController(UPIView::sceneIdentifier));
            address->payment = payment;
            address->paymentCallback = kov;
            checkout->pushViewController(address, false);
            harness.time->runUntilIdle();
            address->txtUPIAdd.lock()->setText("asha@upi");
            // Taken before the button is pressed, so the index is that of the collect request
            // about to go out. Offline nothing is sent and the index stays equal to the log's
            // size.
            firstRequest = harness.network.http().requests().size();
            // Switched only now, because the session itself had to start online.
            harness.network.setReachable(online);
            address->btnPayAction(nullptr);
            harness.time->runUntilIdle();
            collect = std::dynamic_pointer_cast<UPIPaymentView>(checkout->presentedViewController());
            ASSERT_NE(collect, nullptr);
        }
        // Accepted, withdrawn by the customer, refused: the screen has closed and the checkout follows the
        // request, a poll out.
        void reachFollow(double late = 0)
        {
            // The starting point of the follow tests. The customer's withdrawal is refused, so the
            // payment may still happen; the customer is let go and the checkout polls on in the
            // background.
            payByUPI(late);
            replyCollect(accepted);
            collect->btnCancel(nullptr);
            replyWithdrawal(refused);
            harness.time->advance(1.5);
            ASSERT_FALSE(collectShown());
            ASSERT_TRUE(kov->paymentFollows->anyRunning());
            // Later checks build on these counts: one withdrawal and one unanswered poll. A test
            // that then expects 2 withdrawals is looking for exactly one new one.
            ASSERT_EQ(withdrawals(), 1U);
            ASSERT_EQ(polls(), 1U);
        }
        std::size_t polls() const { return sent("/upi/checkStatus"); }
        std::size_t withdrawals() const { return sent("/upi/cancelupi"); }
        std::size_t gatewayCancels() const { return sent("/webservice/retryCancelled"); }
        // The customer confirms a cancellation on the reasons screen.
        void customerCancels()
        {
            kov->transactionResponse(R"({"Reason":"Changed my mind"})", S::TXN_USERCANCELLED_CODE);
        }
        // The host heard `result` once; afterwards nothing is polled and nothing more is heard, whatever
        // the gateway still answers.
        void expectOneResult(const std::string& result, const char* name)
        {
            ASSERT_EQ(host->results.size(), 1U) << name;
            EXPECT_EQ(host->results[0]["result"], Json(result)) << name;
            EXPECT_FALSE(isOpen()) << name;
            const std::size_t pollsThen = polls();
            // Answers whatever requests are still waiting with a success, one after another until
            // none is left. Even a payment reported this late must not produce a second result.
            while (harness.network.http().answer(paid))
                harness.time->runUntilIdle();
            // Goes past the longest time a request is followed, so a follow that had not been
            // stopped would have polled or given up by now and shown in the checks below.
            harness.time->advance(UPICollectLife::settleLimit + 10);
            EXPECT_EQ(polls(), pollsThen) << name << ": a poll after the result";
            EXPECT_EQ(host->results.size(), 1U) << name;
            EXPECT_FALSE(kov->paymentFollows->anyRunning()) << name;
        }
    };

    // The customer cancels the checkout while the request is followed: it is withdrawn again, and the
    // customer waits, told why, until the gateway withdraws it, says it holds none, or tells its outcome.
    TEST_F(KovUpiFollowTest, ACustomersCancellationWhileARequestIsFollowedSettlesItFirst)
    {
        // `gateway` plays the replies that come after the customer's cancellation.
        // `gatewayCancels` says whether the checkout itself is then cancelled: 1 if the request
        // ended unpaid, 0 if it was paid or its outcome stayed unknown.
        const struct {
            const char* name;
            std::function<void()> gateway;
            std::string result;
            std::size_t gatewayCancels;
        } rows[] = {
            { "withdrawn", [this] { replyWithdrawal(withdrawn); }, S::TXN_USERCANCELLED_CODE, 1 },
            { "no collect request",
                [this] {
                    replyWithdrawal(noRequest);
                    harness.time->advance(2);
                    replyPoll(
                        HttpResponse::answer(200, R"({"status":false,"error":"No collect request for this session"})"));
                },
                S::TXN_USERCANCELLED_CODE, 1 },
            { "refused, then paid",
                [this] {
                    // The pending answer leads to another withdrawal, which is refused in turn;
                    // the next poll brings the payment. The success then replaces the cancellation
                    // the customer had asked for.
                    replyWithdrawal(refused);
                    harness.time->advance(2);
                    replyPoll(pending);
                    replyWithdrawal(refused);
                    harness.time->advance(2);
                    replyPoll(paid);
                },
                S::TXN_SUCCESS_CODE, 0 },
            { "paid while the withdrawal is out", [this] { replyPoll(paid); }, S::TXN_SUCCESS_CODE, 0 },
            { "three failed polls",
                [this] {
                    // The withdrawal and three polls in a row get no answer. The follow then gives
                    // up, and the host hears a server error instead of a cancellation that nobody
                    // confirmed.
                    replyWithdrawal(lost);
                    for (int poll = 0; poll < 3; ++poll) {
                        harness.time->advance(2);
                        replyPoll(lost);
                    }
                },
                S::TXN_ERROR_SERVER_ERROR_CODE, 0 },
        };
        for (const auto& row : rows) {
            host->results.clear();
            reachFollow();
            customerCancels();
            EXPECT_EQ(withdrawals(), 2U) << row.name << ": the request is withdrawn again";
            EXPECT_EQ(checkout->topViewController(), kov) << row.name;
            EXPECT_FALSE(kov->loaderView.lock()->isHidden()) << row.name;
            EXPECT_EQ(kov->spinner->text(), UPIPaymentView::withdrawingMessage) << row.name;
            harness.time->advance(1);
            EXPECT_TRUE(host->results.empty()) << row.name;
            // Cancelling the checkout at the gateway has to wait: the request could still be paid,
            // and then the result is a success.
            EXPECT_EQ(gatewayCancels(), 0U) << row.name << ": the gateway's cancel waits for the request";
            row.gateway();
            EXPECT_EQ(gatewayCancels(), row.gatewayCancels) << row.name;
            // Only a row that ends as a cancellation has this request waiting; its reply is what
            // lets the host hear the result.
            if (row.gatewayCancels > 0)
                reply(cancelled, "/webservice/retryCancelled");
            expectOneResult(row.result, row.name);
        }
    }

    // The session ends while the request is followed: it is withdrawn at once; "Go back" waits for the
    // gateway as the customer is told, and a success at any time is the result.
    TEST_F(KovUpiFollowTest, TheSessionsEndWhileARequestIsFollowedSettlesItFirst)
    {
        // goBackFirst presses the expired screen's button before the gateway has answered the
        // withdrawal. pollAfter marks the rows in which the withdrawal is refused and a poll
        // brings the outcome.
        const struct {
            const char* name;
            bool goBackFirst;
            HttpResponse withdrawal;
            bool pollAfter;
            std::string result;
        } rows[] = {
            { "withdrawn, then Go back", false, withdrawn, false, S::TXN_SESSION_EXPIRED_CODE },
            { "Go back, then withdrawn", true, withdrawn, false, S::TXN_SESSION_EXPIRED_CODE },
            { "refused, then paid", false, refused, true, S::TXN_SUCCESS_CODE },
            { "Go back, refused, then paid", true, refused, true, S::TXN_SUCCESS_CODE },
        };
        for (const auto& row : rows) {
            host->results.clear();
            // The follow of a refused withdrawal gives up after ten minutes: it starts late in the session.
            reachFollow(850);
            harness.time->advance(1);
            replyPoll(pending);
            advanceTo(901);
            const auto expired = std::dynamic_pointer_cast<sessionExpireView>(checkout->topViewController());
            ASSERT_NE(expired, nullptr) << row.name;
            EXPECT_EQ(withdrawals(), 2U) << row.name << ": withdrawn at the session's end";
            const auto goBack = [&] { expired->brnBack.lock()->sendActions(platform::ControlEvent::touchUpInside); };
            // Pressed during the wait, the button only records the customer's wish: the screen
            // stays, the button disappears and the label tells what is being waited for. The host
            // hears nothing until the request is settled.
            if (row.goBackFirst) {
                goBack();
                harness.time->runUntilIdle();
                EXPECT_TRUE(host->results.empty()) << row.name;
                EXPECT_EQ(checkout->topViewController(), expired) << row.name;
                EXPECT_TRUE(expired->brnBack.lock()->isHidden()) << row.name << ": Go back does nothing while it waits";
                EXPECT_EQ(checkout->view()->accessibilityLabel(), "The UPI request is being withdrawn...") << row.name;
            }
            replyWithdrawal(row.withdrawal);
            if (row.pollAfter) {
                harness.time->advance(2);
                replyPoll(paid);
            }
            // Only a customer who has not yet pressed the button has to do so now. In the rows
            // with goBackFirst the confirmed withdrawal reports the expiry by itself, and a
            // success needs no button in either case.
            if (!row.goBackFirst && row.result == S::TXN_SESSION_EXPIRED_CODE) {
                EXPECT_TRUE(host->results.empty()) << row.name << ": the expired screen's button tells the host";
                goBack();
                harness.time->runUntilIdle();
            }
            expectOneResult(row.result, row.name);
        }
    }

    // Closing the host's window while the request is followed asks the cancel question; its "OK" settles
    // the request first, and the window closes once the host has heard the one result.
    TEST_F(KovUpiFollowTest, ClosingTheWindowWhileARequestIsFollowedSettlesItFirst)
    {
        const struct {
            const char* name;
            HttpResponse withdrawal;
            std::string result;
        } rows[] = {
            { "withdrawn", withdrawn, S::TXN_USERCANCELLED_CODE },
            { "refused, then paid", refused, S::TXN_SUCCESS_CODE },
        };
        for (const auto& row : rows) {
            host->results.clear();
            // The row before ended with the window closed, so it is shown again before the next
            // checkout is opened on it.
            window()->makeKeyAndVisible();
            reachFollow();
            window()->performClose();
            ASSERT_TRUE(ScreenDriver::tapAlertAction("OK")) << row.name;
            harness.time->runUntilIdle();
            EXPECT_EQ(withdrawals(), 2U) << row.name;
            // The question has been answered and the request is being settled. Another close
            // neither asks again nor shuts the window ahead of the result.
            window()->performClose();
            EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr) << row.name << ": nothing more is asked";
            EXPECT_TRUE(window()->isVisible()) << row.name;
            replyWithdrawal(row.withdrawal);
            // A payment ends the checkout with the poll. A withdrawn request still needs the
            // gateway's answer to the checkout's own cancellation before the host can hear it.
            if (row.result == S::TXN_SUCCESS_CODE) {
                harness.time->advance(2);
                replyPoll(paid);
            } else {
                reply(cancelled, "/webservice/retryCancelled");
            }
            expectOneResult(row.result, row.name);
            EXPECT_FALSE(window()->isVisible()) << row.name;
        }
    }

    // The window closed during the customer's own withdrawal, or while the collect screen says it did not go
    // through: the close ends the checkout there, the screen settling the request with its wait shown, and
    // the window closes with the one result. It never waits on a road that can end unheard.
    TEST_F(KovUpiFollowTest, ClosingTheWindowDuringTheCustomersWithdrawalEndsTheCheckoutAndClosesTheWindow)
    {
        for (const bool closedWhileOut : { true, false }) {
            const char* name = closedWhileOut ? "closed while the withdrawal is out" : "closed as the screen says it was not withdrawn";
            host->results.clear();
            window()->makeKeyAndVisible();
            payByUPI();
            replyCollect(accepted);
            collect->btnCancel(nullptr);
            if (closedWhileOut)
                window()->performClose();
            replyWithdrawal(refused);
            // Here the refusal has already been shown when the window is closed. The close raises
            // a new withdrawal at once, which is refused as well, so both variants reach the same
            // state from here on.
            if (!closedWhileOut) {
                window()->performClose();
                replyWithdrawal(refused);
            }
            EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr) << name << ": nothing is asked";
            // The same 1.5 seconds after which reachFollow() finds the screen gone. With a close
            // pending it has to stay, since the close is to end the checkout from this screen.
            harness.time->advance(1.5);
            EXPECT_TRUE(collectShown()) << name << ": the customer is not let go";
            EXPECT_TRUE(window()->isVisible()) << name;
            EXPECT_TRUE(host->results.empty()) << name;
            harness.time->advance(2);
            // The pending answer raises one more withdrawal, and its confirmation finally gives
            // the host the UPI cancellation and closes the window.
            replyPoll(pending);
            replyWithdrawal(withdrawn);
            expectOneResult(S::TXN_UPI_CANCELLED_CODE, name);
            EXPECT_FALSE(window()->isVisible()) << name;
        }
    }

    // The window closed before the collect request is answered: the gateway may not know it yet, so it is
    // withdrawn once answered, while the screen says so.
    TEST_F(KovUpiFollowTest, ClosingTheWindowWhileTheCollectRequestIsOutWithdrawsItOnceAnswered)
    {
        // Both rows end with the same result, as the customer was leaving in any case. They differ
        // in whether there is anything to withdraw: an accepted request needs one withdrawal, a
        // refused one none.
        const struct {
            const char* name;
            HttpResponse collectReply;
            std::size_t withdrawals;
        } rows[] = {
            { "accepted, then withdrawn", accepted, 1 },
            { "refused", collectRefused, 0 },
        };
        for (const auto& row : rows) {
            host->results.clear();
            window()->makeKeyAndVisible();
            payByUPI();
            window()->performClose();
            EXPECT_TRUE(collectShown()) << row.name;
            EXPECT_EQ(collect->lblSendingRequest.lock()->text(), UPIPaymentView::withdrawingMessage) << row.name;
            // Half a minute without a reply changes nothing: no result is made up and no
            // withdrawal is sent ahead of the answer.
            harness.time->advance(30);
            EXPECT_TRUE(host->results.empty()) << row.name;
            EXPECT_EQ(withdrawals(), 0U) << row.name;
            replyCollect(row.collectReply);
            EXPECT_EQ(withdrawals(), row.withdrawals) << row.name;
            if (row.withdrawals > 0)
                replyWithdrawal(withdrawn);
            expectOneResult(S::TXN_UPI_CANCELLED_CODE, row.name);
            // The answer to the collect request leads straight to the withdrawal or to the end, so
            // no poll is ever needed.
            EXPECT_EQ(polls(), 0U) << row.name;
            EXPECT_FALSE(window()->isVisible()) << row.name;
        }
    }

    // The collect screen opened offline and raised nothing: closing the window once back online has nothing
    // to withdraw; the host hears the cancellation, and the window closes.
    TEST_F(KovUpiFollowTest, ClosingTheWindowOnACollectScreenThatRaisedNothingClosesIt)
    {
        window()->makeKeyAndVisible();
        payByUPI(0, false);
        harness.network.setReachable(true);
        window()->performClose();
        harness.time->runUntilIdle();
        // firstRequest is the log's size from before the customer pressed pay, so equality proves
        // that neither a collect request nor a withdrawal has gone out since.
        EXPECT_EQ(harness.network.http().requests().size(), firstRequest) << "nothing to withdraw";
        expectOneResult(S::TXN_UPI_CANCELLED_CODE, "raised nothing");
        EXPECT_FALSE(window()->isVisible());
    }

    // Another mode's success while the collect request is out is the one result at once; the request is
    // withdrawn once the gateway has answered it, so that it is not paid as well.
    TEST_F(KovUpiFollowTest, AnotherModesSuccessWhileTheCollectRequestIsOutWithdrawsItOnceAnswered)
    {
        payByUPI();
        // Reported to the checkout's root as another payment mode would do it. The success is
        // final, so the host hears it without waiting for the collect request.
        kov->transactionResponse(R"({"status":"card"})", S::TXN_SUCCESS_CODE);
        ASSERT_EQ(host->results.size(), 1U);
        EXPECT_EQ(withdrawals(), 0U) << "the gateway may not know the request yet";
        const std::weak_ptr<UPIPaymentView> closed = collect;
        // Drops the test's own reference. Whatever still holds the screen must do so only until
        // the request is settled, which the expired() check after the reply confirms.
        collect.reset();
        // The result is already with the host, yet the reply must still be handled: it shows that
        // the request exists, and the withdrawal follows at once.
        replyCollect(accepted);
        EXPECT_EQ(withdrawals(), 1U);
        EXPECT_TRUE(closed.expired());
        expectOneResult(S::TXN_SUCCESS_CODE, "paid by card");
    }

    // Another mode reports while the request is followed: its success is the one result at once, and the
    // request is withdrawn so that it is not paid as well; any other result waits for the request, which
    // may still be paid.
    TEST_F(KovUpiFollowTest, AnotherModesResultWhileARequestIsFollowed)
    {
        // `poll` has no part in the first row, where the card's success ends the checkout before
        // any reply. In the others it decides: a paid request turns the card's decline into a
        // success, a withdrawn one lets the decline stand.
        const struct {
            const char* name;
            std::string otherResult;
            HttpResponse poll;
            std::string result;
        } rows[] = {
            { "paid by card", S::TXN_SUCCESS_CODE, paid, S::TXN_SUCCESS_CODE },
            { "card declined, the request paid", S::TXN_FAILED_CODE, paid, S::TXN_SUCCESS_CODE },
            { "card declined, the request withdrawn", S::TXN_FAILED_CODE, withdrawn, S::TXN_FAILED_CODE },
        };
        for (const auto& row : rows) {
            host->results.clear();
            reachFollow();
            kov->transactionResponse(R"({"status":"card"})", row.otherResult);
            // Success or decline, the other mode's report raises a new withdrawal at once, next to
            // the customer's refused one.
            EXPECT_EQ(withdrawals(), 2U) << row.name;
            if (row.otherResult == S::TXN_SUCCESS_CODE) {
                expectOneResult(row.result, row.name);
                // The data is the card's own, so the success did not come from the followed
                // request.
                EXPECT_EQ(host->results[0]["payment_response"], *Json::parse(R"({"status":"card"})")) << row.name;
                continue;
            }
            EXPECT_TRUE(host->results.empty()) << row.name;
            replyWithdrawal(refused);
            harness.time->advance(2);
            replyPoll(row.poll);
            expectOneResult(row.result, row.name);
        }
    }

    // The customer pays by Net Banking while the request is followed, and the bank declines: the checkout
    // stays up, the wait shown on its root screen with no Back on the bar, until the request's outcome
    // gives the one result.
    class KovDeclineWhileFollowedTest : public KovUpiFollowTest {
    protected:
        // A new checkout reaches the follow, then the bank declines.
        void declineWhileFollowed()
        {
            host->results.clear();
            reachFollow();
            declineOnTheBankPage();
        }
        void declineOnTheBankPage()
        {
            openBankPage();
            bankPageEnds(R"({"flag":0,"status":"failure"})");
        }
        // The bank's page pushed on the checkout, waiting for the customer.
        void openBankPage()
        {
            bank = std::dynamic_pointer_cast<WebPaymentViewController>(
                Constants::getStoryboardInstance()->instantiateViewController("WebPaymentViewController"));
            bank->paymentCallback = kov;
            bank->payment = payment;
            checkout->pushViewController(bank, false);
            harness.time->runUntilIdle();
        }
        // The bank's page ends on the gateway's completion page with `responseData`.
        void bankPageEnds(const std::string& responseData)
        {
            // The cast holds because the `engines` scope is in place before openBankPage() creates
            // the page.
            auto& page = static_cast<platform::testing::ScriptedWebEngine&>(bank->webView.lock()->engine());
            // The script's result has to be set before the load finishes, since reaching the
            // completion page is what makes the screen read it.
            page.setScriptResult(WebPaymentViewController::responseDataScript, responseData);
            page.finishLoad(CheckoutHarness::testBase + "/webservice/success_url");
            harness.time->runUntilIdle();
        }
        void expectTheWait(const char* name)
        {
            EXPECT_TRUE(isOpen()) << name;
            EXPECT_EQ(checkout->topViewController(), kov) << name;
            EXPECT_FALSE(kov->loaderView.lock()->isHidden()) << name;
            EXPECT_EQ(kov->spinner->text(), UPIPaymentView::withdrawingMessage) << name;
            EXPECT_TRUE(kov->navigationItem().leftBarButtonItems().empty()) << name << ": a Back that does nothing";
            // Under the name the session gave, as the screens before it.
            EXPECT_EQ(kov->title(), "shop.example") << name;
            // Where the keyboard rests, the checkout says what it waits for.
            EXPECT_EQ(checkout->view()->accessibilityLabel(), UPIPaymentView::withdrawingMessage) << name;
            EXPECT_TRUE(host->results.empty()) << name;
        }

        // A member, so that it is in place before a test opens a bank page. `bank` is declared
        // after it and is therefore released first.
        platform::testing::ScriptedWebEngine::Scope engines;
        std::shared_ptr<WebPaymentViewController> bank;
    };

    // The customer, let go after a refused withdrawal, pays by Net Banking; the followed request then ends
    // unpaid (or the gateway holds none): the follow just ends, the bank's page stays up, and its payment is
    // the host's one result.
    TEST_F(KovDeclineWhileFollowedTest, AFollowedRequestsUnpaidEndLeavesAnotherModesPaymentUnderWay)
    {
        const struct {
            const char* name;
            HttpResponse poll;
        } rows[] = {
            { "declined", HttpResponse::answer(200, R"({"status":"true","payment_response":{"status":"failure"}})") },
            { "withdrawn", withdrawn },
            { "no collect request", HttpResponse::answer(200, R"({"status":false,"error":"No collect request for this session"})") },
        };
        for (const auto& row : rows) {
            host->results.clear();
            reachFollow();
            openBankPage();
            replyPoll(row.poll);
            // Leaves room for several polls. The count stays at 1, which shows that the follow has
            // ended and is not merely between two polls.
            harness.time->advance(9);
            EXPECT_TRUE(host->results.empty()) << row.name;
            EXPECT_EQ(checkout->topViewController(), bank) << row.name;
            EXPECT_FALSE(kov->paymentFollows->anyRunning()) << row.name;
            EXPECT_EQ(polls(), 1U) << row.name << ": nothing is followed any more";
            bankPageEnds(R"({"flag":0,"status":"success"})");
            expectOneResult(S::TXN_SUCCESS_CODE, row.name);
            // The one withdrawal is the customer's. A success by another mode withdraws a request
            // that is still followed, but this one had already ended, so there is nothing more to
            // withdraw.
            EXPECT_EQ(withdrawals(), 1U) << row.name;
        }
    }

    TEST_F(KovDeclineWhileFollowedTest, TheCheckoutStaysUpShowingTheWaitUntilTheRequestsOutcome)
    {
        const struct {
            const char* name;
            HttpResponse poll;
            std::string result;
        } rows[] = {
            { "the request paid", paid, S::TXN_SUCCESS_CODE },
            { "the request withdrawn", withdrawn, S::TXN_FAILED_CODE },
        };
        for (const auto& row : rows) {
            declineWhileFollowed();
            // The decline itself has raised the second withdrawal. That one is refused below, so
            // the wait goes on until the poll gives the outcome.
            EXPECT_EQ(withdrawals(), 2U) << row.name;
            harness.time->advance(1);
            expectTheWait(row.name);
            replyWithdrawal(refused);
            harness.time->advance(2);
            expectTheWait(row.name);
            replyPoll(row.poll);
            expectOneResult(row.result, row.name);
        }
    }

    // The host pays again while the declined checkout waits for the request: nothing reaches the gateway,
    // a warning says why, and the first checkout's one result still comes.
    TEST_F(KovDeclineWhileFollowedTest, ASecondCheckoutWhileOneSettlesIsRefused)
    {
        // Compared with the whole console output, line end included, so that an extra line would
        // fail the test too.
        const std::string refusal = "PayWithTarnwick:invokePaymentOptionsView:a checkout is still waiting for its "
                                    "payment's outcome; this one is not opened and reports no result\n";
        const struct {
            const char* name;
            std::function<void()> invoke;
        } rows[] = {
            { "from the host's screen",
                [this] { PayWithTarnwick::invokePaymentOptionsView(CheckoutHarness::payment(), harness.hostScreen); } },
            { "through the C interface",
                [] {
                    const auto record = tarnwick_payment_init_with_customer_data(
                        R"({"txnid":"T-2","amount":"100","pay_mode":"test"})");
                    tarnwick_invoke_payment_options_view(record, nullptr);
                    // The C caller gives up its own handle right after the call, just as a host
                    // would, whether or not a checkout was opened.
                    tarnwick_payment_release(record);
                } },
        };
        for (const auto& row : rows) {
            declineWhileFollowed();
            const std::size_t sentBefore = harness.network.http().requests().size();
            // With logging off the output holds the warning alone. It also shows that the warning
            // is printed regardless of that switch. The switch is shared by the process, so it is
            // turned back on right after the call.
            Logger::enableLog(false);
            platform::testing::ConsoleCapture console;
            row.invoke();
            Logger::enableLog(true);
            EXPECT_EQ(console.take(), refusal) << row.name;
            harness.time->advance(1);
            EXPECT_EQ(harness.network.http().requests().size(), sentBefore) << row.name;
            // The host's screen still presents the first checkout, so the refused call neither
            // replaced nor disturbed it.
            EXPECT_EQ(harness.hostScreen->presentedViewController(), checkout) << row.name;
            expectTheWait(row.name);
            replyPoll(paid);
            expectOneResult(S::TXN_SUCCESS_CODE, row.name);
        }
    }

    // Closing the window asks the cancel question; the request is paid while it is up: the host hears the
    // payment, and the window closes after it. Once the question is answered "Cancel", it stays open.
    TEST_F(KovUpiFollowTest, APaymentWhileTheWindowsQuestionIsUpClosesTheWindowOnceHeard)
    {
        // `closes` is how often the window is closed before the payment comes; `answeredFirst`
        // means that the question is answered "Cancel" before that.
        const struct {
            const char* name;
            int closes;
            bool answeredFirst;
        } rows[] = {
            { "the question up", 1, false },
            { "the window closed again while the question is up", 2, false },
            { "the question answered Cancel", 1, true },
        };
        for (const auto& row : rows) {
            host->results.clear();
            window()->makeKeyAndVisible();
            reachFollow();
            for (int close = 0; close < row.closes; ++close)
                window()->performClose();
            ASSERT_NE(ScreenDriver::presentedAlert(), nullptr) << row.name;
            if (row.answeredFirst) {
                ASSERT_TRUE(ScreenDriver::tapAlertAction("Cancel")) << row.name;
                harness.time->runUntilIdle();
            }
            replyPoll(paid);
            expectOneResult(S::TXN_SUCCESS_CODE, row.name);
            // An unanswered question leaves the wish to close standing, and the payment's result
            // then carries it out. "Cancel" has taken the wish back, so the same payment ends the
            // checkout but leaves the window open.
            EXPECT_EQ(window()->isVisible(), row.answeredFirst) << row.name;
        }
    }

    TEST_F(KovTest, ClosingTheWindowWhereNoQuestionIsAskedTakesTheScreensOwnRoad)
    {
        // Neither screen has a payment left to cancel. Closing the window therefore does what the
        // screen's own button would do, with that button's result.
        const struct {
            const char* screen;
            std::function<void()> reach;
            std::string result;
        } cases[] = {
            { "error panel",
                [this] {
                    open();
                    answerSession(HttpResponse::failure("Could not connect to the server."));
                },
                S::TXN_ERROR_SERVER_ERROR_CODE },
            { "expired screen",
                [this] {
                    openStarted();
                    harness.time->advance(901);
                },
                S::TXN_SESSION_EXPIRED_CODE },
        };
        for (const auto& c : cases) {
            host->results.clear();
            window()->makeKeyAndVisible();
            c.reach();
            window()->performClose();
            // Checked before any queued work runs, so the result comes straight from the close and
            // not from a later step.
            ASSERT_EQ(host->results.size(), 1U) << c.screen;
            EXPECT_EQ(host->results[0]["result"], Json(c.result)) << c.screen;
            harness.time->runUntilIdle();
            EXPECT_FALSE(isOpen()) << c.screen;
            EXPECT_FALSE(window()->isVisible()) << c.screen;
            // Counted again after the screens have gone. An expired screen that leaves the stack
            // also reports, as another test shows, and this must not add a second result here.
            EXPECT_EQ(host->results.size(), 1U) << c.screen;
        }
    }

    TEST_F(KovTest, WithoutAHostCallbackTheCheckoutStillCloses)
    {
        // Replaces the callback from SetUp() before the checkout is opened. With no one to tell, a
        // success must still close the checkout, and the former host must not be called.
        PayWithTarnwick::setUp(nullptr);
        openStarted();
        kov->transactionResponse("{}", S::TXN_SUCCESS_CODE);
        EXPECT_FALSE(isOpen());
        EXPECT_TRUE(host->results.empty());
    }

} // namespace
} // namespace tarnwick
