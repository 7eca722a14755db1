/*
 * Drives the discount list screen with typed text and taps on a checkout stack whose HTTP requests
 * wait until the test answers them. The usual path is open(), then applyTyped(), which leaves one
 * request pending, then the harness's answerDiscount(), after which the test reads the labels,
 * toast, alert, stack and delegate. An accepted code goes back to the delegate when the alert's OK
 * is pressed, not when the reply arrives. The fixture's key pair plays the gateway: the screen
 * gets the public half and the test decrypts the card number with the pair.
 */
#include "../AccessibleSeen.h"
#include "DiscountTestSupport.h"
#include "GatewayKeyPair.h"
#include "checkout/discount/DiscountCell.h"
#include "checkout/discount/DiscountListViewController.h"
#include "checkout/host/Color.h"
#include "checkout/kit/CustomAlertViewController.h"
#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/Toast.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::HttpResponse;
    using platform::Json;
    using platform::testing::ControlDriver;
    using testing::DiscountHarness;

    // Keeps the entries in order of arrival, so a test can check how often the screen reported as
    // well as what it handed over.
    class RecordingListDelegate : public DiscountListViewControllerDelegate {
    public:
        void updateDiscountValues(const Json& response) override { received.push_back(response); }
        std::vector<Json> received;
    };

    // The entry under possible_tdr is keyed "debitcardview", the same text open() puts into
    // paymentoption. That match is what brings up the success alert; a reply holding another
    // mode's entry shows none.
    const std::string acceptedForDebit
        = R"({"status":true,"msg":"Code applied","possible_tdr":{"debitcardview":{"discount_code":"FLAT50",)"
          R"("offer_type":"flat","discount_amount":50,"final_amount":950,"tarnwick_charge":5,"discounted_amount":950}}})";

    class DiscountListTest : public ::testing::Test {
    protected:
        // One pair is made before the first test and shared by the whole suite, so a test must
        // treat it as read-only. It is deleted after the last test.
        static void SetUpTestSuite() { key_ = new sandbox::GatewayKeyPair(1024); }
        static void TearDownTestSuite() { delete key_; }

        // The default record makes the customer bear the fee: its "DC" entry matches paymentMode
        // and carries the 10 shown on the amount panel. Properties are filled in before the push
        // so that the screen already has them when it comes up. A test may call open() again:
        // screen then points to the new list, while the delegate stays the same and keeps what it
        // has received.
        void open(std::shared_ptr<Payment> record = DiscountHarness::payment(R"({"data":{"is_tdr_on_customer":true,)"
                                                                             R"("possible_tdr":{"DC":{"tarnwick_charge":10}}}})"),
            std::vector<Json> codes = {})
        {
            screen = std::make_shared<DiscountListViewController>();
            screen->payment = std::move(record);
            screen->paymentMode = "DC";
            screen->payableAmount = 1500;
            screen->accessKey = "AK-7";
            screen->publicKey = key_->publicKeyBase64();
            screen->paymentoption = "debitcardview";
            screen->cardNumber = "4111111111111111";
            screen->coupanList = std::move(codes);
            screen->delegate = delegate;
            harness.push(screen);
            ControlDriver::layout(*screen->view());
        }
        // The outlets are weak pointers, so these helpers need a screen that open() has laid out
        // and whose view is still alive; otherwise lock() gives null and the dereference is
        // undefined.
        platform::TextField& field() const { return *screen->txtVoucherCode.lock(); }
        platform::Button& apply() const { return *screen->btnApplyVoucher.lock(); }
        std::string errorText() const { return screen->lblErrorCode.lock()->text().value_or(""); }
        bool busy() const { return busy(*screen->view()); }
        // Takes a bare view so that the overlay can still be checked after the test has given up
        // its pointer to the screen.
        static bool busy(platform::View& view) { return platform::ActivityOverlay::find(view) != nullptr; }
        // Null means either that nothing is presented or that what is presented is not the custom
        // alert.
        std::shared_ptr<CustomAlertViewController> alert() const
        {
            return std::dynamic_pointer_cast<CustomAlertViewController>(screen->presentedViewController());
        }
        // Typing through the driver triggers the field's change handling, which enables Apply, so
        // the tap that follows takes effect. Running the queue sends the request but does not
        // answer it; the screen stays busy until answerDiscount().
        void applyTyped(const std::string& code)
        {
            ControlDriver::type(field(), code);
            ControlDriver::tap(apply());
            harness.time->runUntilIdle();
        }

        static inline sandbox::GatewayKeyPair* key_ = nullptr;
        // Declared before the delegate and the screen, so it is destroyed after them: the stack
        // and clock they were used with are still there when the fixture lets them go.
        DiscountHarness harness;
        std::shared_ptr<RecordingListDelegate> delegate = std::make_shared<RecordingListDelegate>();
        std::shared_ptr<DiscountListViewController> screen;
    };

    TEST_F(DiscountListTest, TheAmountPanelShowsTheTotalAndTheFeeTheCustomerBears)
    {
        open();
        // The fee is shown beside the total and not added to it: 1500 payable with a fee of 10
        // still reads 1500.0. Whole amounts carry one decimal.
        EXPECT_EQ(screen->lblTotalAmount.lock()->text(), "\u20B91500.0");
        EXPECT_EQ(screen->lblConvenienceFee.lock()->text(), "\u20B910.0(Convenience fee)");
        EXPECT_TRUE(screen->viewOfPopup.lock()->isHidden());
        EXPECT_FALSE(apply().isEnabled());
        EXPECT_EQ(apply().backgroundColor(), Color::gray);
    }

    TEST_F(DiscountListTest, ThePanelIsBuiltOnceAndLeavesTheCountdownWhereItWas)
    {
        const auto below = std::make_shared<platform::ViewController>();
        harness.push(below);
        // The countdown label sits on the screen below. A view has one superview, so if the list
        // took the label for itself, the superview checks below would fail.
        const auto countdown = TimeProgress::timeProgress().getTimerLabel(*below->view());
        below->view()->addSubview(countdown);
        open();
        const auto panel = screen->viewOfPayAmount.lock();
        EXPECT_EQ(countdown->superview(), below->view().get());
        // This is a copy of the layer list, so comparing it with the list after the second
        // appearance shows whether another gradient was added or one was replaced.
        const auto gradientsNow = panel->layer().sublayers();
        ASSERT_FALSE(gradientsNow.empty());
        // Shown again after a screen over it: nothing is painted again.
        harness.push(std::make_shared<platform::ViewController>());
        harness.checkout->popViewController(false);
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), screen);
        EXPECT_EQ(panel->layer().sublayers(), gradientsNow);
        EXPECT_EQ(countdown->superview(), below->view().get());
        // The fee label is still the last subview, so coming back into view put nothing more on
        // top of the panel.
        EXPECT_EQ(panel->subviews().back(), screen->lblConvenienceFee.lock());
    }

    TEST_F(DiscountListTest, EscapeAndClosingTheWindowTakeTheBackRoad)
    {
        open();
        // A refused code comes first, so the screen is left with an error on it and not in its
        // fresh state.
        applyTyped("X");
        ASSERT_TRUE(harness.answerDiscount(HttpResponse::answer(200, R"({"status":false,"error":"No"})")));
        // The refusal's toast is put away first, so Escape is tried on the list alone.
        platform::Toast::hide(*screen->view());
        EXPECT_TRUE(platform::Application::shared().keyWindow()->performEscape());
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), harness.root);

        open();
        // Agreeing to leave means going back one screen. The call back stays without reports, so
        // closing from here does not end the payment with a result.
        const auto asking = std::make_shared<testing::RecordingCallBack>();
        EXPECT_TRUE(screen->askToLeave(asking));
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), harness.root);
        EXPECT_TRUE(asking->reports.empty());
        EXPECT_TRUE(delegate->received.empty());
    }

    TEST_F(DiscountListTest, ApplyIsUsableOnlyWhileTheFieldHoldsACode)
    {
        open();
        ControlDriver::type(field(), "A");
        EXPECT_TRUE(apply().isEnabled());
        EXPECT_EQ(apply().backgroundColor(), Color::buttonEndColor);
        ControlDriver::deleteBackward(field());
        EXPECT_FALSE(apply().isEnabled());
        // The button is already disabled at this point, so the handler is called directly. That
        // reaches its own check for an empty code, which must hold even when the button's state
        // did not prevent the call.
        field().setText("");
        // Created just before the handler runs, so the list compared below holds the alert from
        // this call and nothing from opening or typing.
        platform::testing::AccessibilityEvents events;
        screen->btnApply(nullptr);
        EXPECT_EQ(errorText(), "Please enter valid discount code");
        EXPECT_EQ(events.alerts(), std::vector<std::string> { "Please enter valid discount code" });
        EXPECT_EQ(testing::AccessibleSeen::of(apply()).role, QAccessible::Button) << "a disabled Apply is a button";
        EXPECT_TRUE(harness.discountRequests().empty());
    }

    TEST_F(DiscountListTest, ATypedCodeIsSentAsTypedWithTheEncryptedCardNumber)
    {
        // The client keeps answered requests in its list, so the expected count grows over both
        // rounds instead of starting again.
        std::size_t sent = 0;
        // The mode is compared exactly, capitals included: "test" goes to the test base, while
        // "Test" is not recognised as test and goes to the live base.
        for (const std::string mode : { "test", "Test" }) {
            open(DiscountHarness::payment("{}", mode));
            applyTyped(" save10 ");
            EXPECT_TRUE(busy());
            ASSERT_EQ(harness.discountRequests().size(), ++sent);
            const auto request = harness.discountRequests().back();
            EXPECT_EQ(request.url.text(),
                (mode == "test" ? DiscountHarness::testBase : DiscountHarness::liveBase) + "/webservice/applyDiscountCode");
            EXPECT_EQ(request.value("Content-Type"), "application/x-www-form-urlencoded");
            EXPECT_EQ(request.value("Accept"), "");
            const auto fields = testing::formFields(request.body);
            // The fields are checked by position below, so their order is part of what is tested.
            // Bank name and saved card are sent as empty values, not left out.
            ASSERT_EQ(fields.size(), 7U);
            const std::vector<std::string> keys { "access_key", "txn_id", "mode_selected", "bin_number",
                "bank_wallet_name", "discount_code", "savedcard_id" };
            for (std::size_t i = 0; i < keys.size(); ++i)
                EXPECT_EQ(fields[i].first, keys[i]);
            EXPECT_EQ(fields[0].second, "AK-7");
            EXPECT_EQ(fields[1].second, "T-1");
            EXPECT_EQ(fields[2].second, "debitcardview");
            // The card number is compared after decryption, which shows that the field holds
            // Base64 text made with this suite's public key.
            EXPECT_EQ(key_->decryptBase64(fields[3].second), "4111111111111111");
            EXPECT_EQ(fields[4].second, "");
            // The spaces at both ends survive the encoding and decoding, so the screen does not
            // trim the code.
            EXPECT_EQ(fields[5].second, " save10 ");
            EXPECT_EQ(fields[6].second, "");
            // Answering before the next round leaves no old request waiting that the next answer
            // could reach instead.
            ASSERT_TRUE(harness.answerDiscount(HttpResponse::answer(200, R"({"status":false})")));
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(DiscountListTest, ASecondApplyWhileACodeIsOnItsWaySendsNothing)
    {
        open(DiscountHarness::payment("{}"), { Json::parse(R"({"discount_code":"ROW1","description":"Ten off"})").value() });
        applyTyped("FIRST");
        // The field gets a non-empty text, so the check for an empty code cannot be what stops the
        // second call; the pending request has to be. The row's button is tried as well because it
        // is a second way into the same request.
        field().setText("SECOND");
        screen->btnApply(nullptr);
        screen->btnApplyCoupan(*std::dynamic_pointer_cast<DiscountCell>(
            screen->tblCoupanList.lock()->cellForRow({ 0, 0 }))->btnApply.lock());
        EXPECT_EQ(harness.discountRequests().size(), 1U);
        ASSERT_TRUE(harness.answerDiscount(HttpResponse::answer(200, R"({"status":false,"error":"Expired"})")));
        // A refusal also ends the requesting state; if it did not, no further code could be sent
        // from this screen.
        EXPECT_FALSE(screen->isRequesting());
    }

    TEST_F(DiscountListTest, EveryReplyLeavesTheScreenInItsState)
    {
        // For a refusal the message comes from "error", then "msg_desc", then the fixed sentence.
        // An "error" that is present but not a text ends the search: with error 7 and msg_desc "x"
        // nothing is shown. Replies that are not a JSON object are silent too. The label and the
        // toast agree in all rows, an empty label going with no toast.
        const struct {
            std::string label;
            HttpResponse reply;
            bool alertShown;
            std::string error;
            std::optional<std::string> toast;
            // Apply stays disabled after any answer with status 200, even an unreadable one. After
            // a transport error it is enabled again, so the same code can be sent once more
            // without editing the field.
            bool applyEnabled;
        } rows[] = {
            { "accepted for the mode", HttpResponse::answer(200, acceptedForDebit), true, "", std::nullopt, false },
            { "accepted for another mode only",
                HttpResponse::answer(200, R"({"status":"yes","possible_tdr":{"creditcardview":{}}})"), false, "",
                std::nullopt, false },
            { "refused with error", HttpResponse::answer(200, R"({"status":false,"error":"Expired","msg_desc":"x"})"),
                false, "Expired", "Expired", false },
            { "refused with msg_desc", HttpResponse::answer(200, R"({"status":0,"msg_desc":"Not for this card"})"), false,
                "Not for this card", "Not for this card", false },
            { "refused with a number as error", HttpResponse::answer(200, R"({"status":"no","error":7,"msg_desc":"x"})"),
                false, "", std::nullopt, false },
            { "refused without a reason", HttpResponse::answer(200, R"({})"), false, "Sorry,Something went wrong",
                "Sorry,Something went wrong", false },
            { "not JSON", HttpResponse::answer(200, "<html>"), false, "", std::nullopt, false },
            { "an array", HttpResponse::answer(200, "[1]"), false, "", std::nullopt, false },
            { "transport error", HttpResponse::failure("The network connection was lost."), false, "", std::nullopt, true },
        };
        for (const auto& row : rows) {
            open();
            applyTyped("SAVE10");
            ASSERT_TRUE(harness.answerDiscount(row.reply)) << row.label;
            EXPECT_FALSE(busy()) << row.label;
            EXPECT_EQ(alert() != nullptr, row.alertShown) << row.label;
            EXPECT_EQ(errorText(), row.error) << row.label;
            EXPECT_EQ(DiscountHarness::toastText(), row.toast) << row.label;
            EXPECT_EQ(apply().isEnabled(), row.applyEnabled) << row.label;
            // This holds for the accepted row too, since the entry is handed over by the alert's
            // OK and nobody has pressed it here.
            EXPECT_TRUE(delegate->received.empty()) << row.label;
            EXPECT_EQ(harness.top(), screen) << row.label;
            // One harness serves all rows, so toast, alert and stack are cleared here; anything
            // left over could be taken for the next row's result.
            platform::Toast::hide(*screen->view());
            if (const auto shown = alert())
                shown->dismiss(false);
            harness.checkout->popToRootViewController(false);
            harness.time->runUntilIdle();
        }
    }

    TEST_F(DiscountListTest, TheAlertsOkHandsTheAcceptedEntryBackAndPopsTheList)
    {
        open();
        applyTyped("FLAT50");
        ASSERT_TRUE(harness.answerDiscount(HttpResponse::answer(200, acceptedForDebit)));
        const auto shown = alert();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->strMgs, "Code applied");
        EXPECT_TRUE(shown->successStatus);
        shown->btnOkayAction(nullptr);
        harness.time->runUntilIdle();
        ASSERT_EQ(delegate->received.size(), 1U);
        // The amount is found at the top level of what was received, so the delegate gets the
        // inner "debitcardview" entry and not the whole reply.
        EXPECT_EQ(delegate->received[0]["final_amount"].number(), 950);
        EXPECT_EQ(delegate->received[0]["discount_code"].string(), "FLAT50");
        EXPECT_EQ(harness.top(), harness.root);
    }

    TEST_F(DiscountListTest, BackNeverHandsAnythingBackAndOkBeforeAnyCodeHandsAnEmptyEntry)
    {
        open();
        applyTyped("X");
        ASSERT_TRUE(harness.answerDiscount(HttpResponse::answer(200, R"({"status":false,"error":"No"})")));
        // The refused code before this shows that Back reports nothing even after a request has
        // been made and answered.
        screen->btnBackNav(nullptr);
        harness.time->runUntilIdle();
        EXPECT_TRUE(delegate->received.empty());
        EXPECT_EQ(harness.top(), harness.root);

        open();
        // With no accepted code the delegate still gets a call, with an empty object and not null.
        // A delegate must therefore cope with an entry that has no final_amount or discount_code.
        screen->btnOk(nullptr);
        harness.time->runUntilIdle();
        ASSERT_EQ(delegate->received.size(), 1U);
        EXPECT_TRUE(delegate->received[0].isObject());
        EXPECT_EQ(delegate->received[0].size(), 0U);
    }

    TEST_F(DiscountListTest, ARowsApplySendsItsCodeAndAnEntryWithoutACodeSendsNothing)
    {
        open(DiscountHarness::payment("{}"), { Json::parse(R"({"discount_code":"ROW1","description":"Ten off"})").value(),
                     Json::parse(R"({"description":"No code"})").value() });
        const auto& table = *screen->tblCoupanList.lock();
        ASSERT_EQ(table.numberOfRows(0), 2);
        // Asks the table for the cell each time, so the checks see the row as the table gives it
        // at that moment.
        const auto row = [&](int index) { return std::dynamic_pointer_cast<DiscountCell>(table.cellForRow({ 0, index })); };
        EXPECT_EQ(row(0)->lblCoupanName.lock()->text(), "ROW1");
        EXPECT_EQ(row(0)->lblDescription.lock()->text(), "Ten off");
        // A missing discount_code is shown as an empty name; the row is still listed, and its
        // Apply is refused when tapped.
        EXPECT_EQ(row(1)->lblCoupanName.lock()->text(), "");

        ControlDriver::tap(*row(1)->btnApply.lock());
        EXPECT_EQ(errorText(), "Please select valid discount code");
        EXPECT_TRUE(harness.discountRequests().empty());

        // A row's Apply ends the editing of the typed code first.
        ASSERT_TRUE(field().becomeFirstResponder());
        ControlDriver::tap(*row(0)->btnApply.lock());
        EXPECT_FALSE(field().isEditing());
        harness.time->runUntilIdle();
        // The row's code is put into the field, yet Apply stays disabled because the request for
        // that code is already under way.
        EXPECT_EQ(field().text(), "ROW1");
        EXPECT_FALSE(apply().isEnabled());
        ASSERT_EQ(harness.discountRequests().size(), 1U);
        // Index 5 is discount_code in the field order checked by the typed-code test.
        EXPECT_EQ(testing::formFields(harness.discountRequests()[0].body)[5].second, "ROW1");
    }

    TEST_F(DiscountListTest, AReplyAfterTheCustomerLeftIsHandledOnTheListAndThenLetsItGo)
    {
        open();
        applyTyped("FLAT50");
        ASSERT_EQ(harness.discountRequests().size(), 1U);
        harness.checkout->popToRootViewController(false);
        harness.time->runUntilIdle();
        // The view is held separately because the overlay must still be readable once the screen
        // itself is gone.
        const auto view = screen->view();
        const std::weak_ptr<DiscountListViewController> left = screen;
        // The stack has already dropped the list, so after this the test no longer keeps it alive
        // either and the weak pointer shows who still does.
        screen.reset();
        EXPECT_FALSE(left.expired()) << "the request keeps the list until its reply";
        ASSERT_TRUE(busy(*view));
        ASSERT_TRUE(harness.answerDiscount(HttpResponse::answer(200, acceptedForDebit)));
        EXPECT_FALSE(busy(*view));
        // Nothing is announced from a list off the stack, and nothing holds it any more.
        EXPECT_TRUE(left.expired());
        EXPECT_EQ(harness.top(), harness.root);
        EXPECT_EQ(harness.checkout->presentedViewController(), nullptr);
        EXPECT_TRUE(delegate->received.empty());
    }

} // namespace
} // namespace tarnwick
