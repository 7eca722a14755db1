/*
 * Drives the coupon screen from opening to removal: budget, choosing, screen reader output, the
 * way on to payment, cancelling and layout. Tests open the harness on a JSON reply, act through
 * taps, keys or direct calls, then compare the labels with payment->selected_coupon, which holds
 * the choice, and with the reports the host received. Opening again replaces the harness's screen
 * and payment, while the fixture's callback stays, so its reports add up within a test. Rows, taps
 * and labels need an opened screen, and navigation is checked after runUntilIdle().
 */
#include "checkout/kit/CancelConfirmation.h"
#include "checkout/coupon/CouponViewController.h"

#include "../AccessibleSeen.h"
#include "CouponTestSupport.h"
#include "checkout/coupon/CouponDetails.h"
#include "checkout/host/Color.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/modes/CancelAction.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/session/FeedbackViewController.h"
#include "checkout/session/WebPaymentViewController.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/net/HttpResponse.h"
#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Toast.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::Color;
    using platform::HttpResponse;
    using platform::IndexPath;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::CouponHarness;
    using testing::RecordingCallBack;
    using Ids = std::vector<std::int64_t>;
    using S = StaticDataModel;

    // Budget 200 (10 % of 2000); coupons of 100, 50, "100.50" and 60, then entries that cannot be chosen.
    const std::string couponsReply = R"({"data":{"amount":2000,"cashback_percentage":10,"isCoupon":true},
        "coupons":[
        {"id":3,"title":"50 off on rides","brand":"cityrides","amount":100,"image_location":"NA","tnc":"30 days"},
        {"id":7,"title":"Free coffee","brand":"BEANHOUSE","amount":50,"tnc":"One each"},
        {"id":"9","title":"Shoes","brand":"stride","amount":"100.50"},
        {"id":11,"title":"Books","brand":"pages","amount":60},
        {"title":"No id","brand":"none","amount":10},
        {"id":"x","title":"Text id","amount":10},
        {"id":4.5,"title":"Fractional id","amount":10},
        "not an object"]})";

    // Both arguments are pasted in as raw JSON, so a caller can pass a wrong type on purpose:
    // R"("no object")" makes data a string instead of an object.
    std::string reply(const std::string& data, const std::string& coupons = "[]")
    {
        return R"({"data":)" + data + R"(,"coupons":)" + coupons + "}";
    }

    // Counts direct sublayers only; a gradient inside a subview's layer is not included.
    std::size_t gradientCount(const platform::View& view)
    {
        std::size_t count = 0;
        for (const auto& layer : view.layer().sublayers())
            count += std::dynamic_pointer_cast<platform::GradientLayer>(layer) ? 1 : 0;
        return count;
    }

    class CouponScreenTest : public ::testing::Test {
    protected:
        // Passes the fixture's callback in place of the harness's default one, so that tests can
        // read its reports.
        void open(const std::string& sessionReply = couponsReply) { ASSERT_NE(harness.open(sessionReply, callback), nullptr); }

        CouponHarness harness;
        std::shared_ptr<RecordingCallBack> callback = std::make_shared<RecordingCallBack>();
    };

    // The expected texts fix the order of arithmetic. 7 / 100 * 100 gives 7.000000000000001 in
    // doubles, while 100 * 7 / 100 would give exactly 7. Numbers written as text count too, so 2 %
    // of "1000.50" is 20.01. A missing or unreadable percentage, or data that is no object, gives
    // a budget of zero.
    TEST_F(CouponScreenTest, BudgetIsTheCashbackPercentageOfTheAmountUnrounded)
    {
        const struct {
            std::string data;
            const char* budget;
        } cases[] = {
            { R"({"amount":1000,"cashback_percentage":5})", "\u20B9 50.0" },
            { R"({"amount":100,"cashback_percentage":7})", "\u20B9 7.000000000000001" },
            { R"({"amount":1000,"cashback_percentage":0.7})", "\u20B9 6.999999999999999" },
            { R"({"amount":"1000.50","cashback_percentage":"2"})", "\u20B9 20.01" },
            { R"({"amount":1000})", "\u20B9 0.0" },
            { R"({"cashback_percentage":"ten","amount":1000})", "\u20B9 0.0" },
            { R"("no object")", "\u20B9 0.0" },
        };
        for (const auto& c : cases) {
            open(reply(c.data));
            EXPECT_EQ(harness.budget(), c.budget) << c.data;
            EXPECT_EQ(harness.chosenTotal(), "\u20B9 0.0") << c.data;
        }
    }

    TEST_F(CouponScreenTest, EveryOfferedEntryIsARowInTheRepliesOrder)
    {
        open();
        ASSERT_EQ(harness.screen->couponList.size(), 8U);
        EXPECT_EQ(harness.table().numberOfRows(0), 8);
        EXPECT_EQ(harness.screen->couponList[1]["title"].string(), "Free coffee");
        // An object, a number and a string that merely spells an array: none of them is a list, so
        // the screen has no rows.
        for (const std::string coupons : { R"({"id":1})", "12", R"("[]")" }) {
            open(reply("{}", coupons));
            EXPECT_TRUE(harness.screen->couponList.empty()) << coupons;
            EXPECT_EQ(harness.table().numberOfRows(0), 0) << coupons;
        }
    }

    TEST_F(CouponScreenTest, RowsShowTitleBrandWorthAndTheRecordsChoice)
    {
        open();
        // The choice is written straight into the record, without a tap, to show that the ticks
        // are drawn from it. Cells already on screen only pick it up once reloadData() configures
        // them again.
        harness.payment->selected_coupon = { 7 };
        harness.table().reloadData();
        ControlDriver::layout(*harness.screen->view());
        const struct {
            int row;
            const char* title;
            const char* brand;
            const char* price;
            bool checked;
        } rows[] = {
            { 0, "50 off on rides", "cityrides", "\u20B9 100", false },
            { 1, "Free coffee", "BEANHOUSE", "\u20B9 50", true },
            { 2, "Shoes", "stride", "\u20B9 100.50", false },
            { 5, "Text id", "<no text>", "\u20B9 10", false },
        };
        for (const auto& r : rows) {
            const auto cell = harness.row(r.row);
            ASSERT_NE(cell, nullptr) << r.row;
            EXPECT_EQ(CouponHarness::text(cell->couponTitle), r.title);
            EXPECT_EQ(CouponHarness::text(cell->couponProvider), r.brand);
            // "Worth" and its two blanks fill positions 0 to 6, so the price starts with the rupee
            // sign at 7. The colour checks below rely on this.
            const std::string worth = std::string("Worth  ") + r.price;
            const auto& attributed = cell->couponMiniAmount.lock()->attributedText();
            // Must stop the test here when the text is missing, as the next lines dereference it.
            ASSERT_TRUE(attributed) << r.row;
            EXPECT_EQ(attributed->string(), worth);
            // The word and its two blanks in grey, the price in green.
            EXPECT_EQ(attributed->attributes(0).foregroundColor, color::worthLabelColor);
            EXPECT_EQ(attributed->attributes(6).foregroundColor, color::worthLabelColor);
            EXPECT_EQ(attributed->attributes(7).foregroundColor, color::priceLabelColor);
            EXPECT_EQ(attributed->attributes(attributed->length() - 1).foregroundColor, color::priceLabelColor);
            EXPECT_EQ(harness.checked(r.row), r.checked) << r.row;
        }
        // An entry that is no object shows empty texts and an empty worth after the rupee sign.
        const auto last = harness.row(7);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(CouponHarness::text(last->couponTitle), "<no text>");
        EXPECT_EQ(last->couponMiniAmount.lock()->attributedText()->string(), "Worth  \u20B9 ");
        EXPECT_FALSE(harness.checked(7));
    }

    // The steps build on each other on one open screen, so each expected total and id list depends
    // on the rows tapped before. Ids are kept in the order of choosing: dropping 3 from { 3, 7 }
    // and then choosing 9 leaves { 7, 9 }. The "9" given as text in the reply is stored as the
    // number 9.
    TEST_F(CouponScreenTest, TapsChooseAndDropCouponsWithinTheBudget)
    {
        open();
        // Wrapped in an optional so the steps can hold either this message or std::nullopt, which
        // stands for no toast at all.
        const auto overBudget = std::optional<std::string>(CouponViewController::overBudgetToastMessage);
        const struct {
            int row;
            const char* total;
            Ids ids;
            std::optional<std::string> toast;
        } steps[] = {
            { 0, "\u20B9 100.0", { 3 }, std::nullopt },
            { 1, "\u20B9 150.0", { 3, 7 }, std::nullopt },
            // 150 + 60 is more than 200: refused, nothing changes.
            { 3, "\u20B9 150.0", { 3, 7 }, overBudget },
            // A chosen coupon is dropped whatever the budget.
            { 0, "\u20B9 50.0", { 7 }, std::nullopt },
            // A text amount counts with its decimals.
            { 2, "\u20B9 150.5", { 7, 9 }, std::nullopt },
            { 1, "\u20B9 100.5", { 9 }, std::nullopt },
            { 3, "\u20B9 160.5", { 9, 11 }, std::nullopt },
            // Entries without a whole-number id cannot be chosen: no change, no toast.
            { 4, "\u20B9 160.5", { 9, 11 }, std::nullopt },
            { 5, "\u20B9 160.5", { 9, 11 }, std::nullopt },
            { 6, "\u20B9 160.5", { 9, 11 }, std::nullopt },
            { 7, "\u20B9 160.5", { 9, 11 }, std::nullopt },
            { 2, "\u20B9 60.0", { 11 }, std::nullopt },
            { 3, "\u20B9 0.0", {}, std::nullopt },
        };
        for (const auto& step : steps) {
            // Clears the toast of the step before; otherwise the refusal at row 3 could still be
            // read as the result of the next tap.
            platform::Toast::hide(*harness.screen->view());
            ASSERT_TRUE(harness.tap(step.row)) << step.row;
            EXPECT_EQ(harness.chosenTotal(), step.total) << step.row;
            EXPECT_EQ(harness.payment->selected_coupon, step.ids) << step.row;
            EXPECT_EQ(CouponHarness::toastText(), step.toast) << step.row;
            // The expected tick is worked out from the step's ids. An entry without an id must
            // never count as chosen, whatever integer() yields for it, hence the exists() check
            // below.
            const auto id = harness.screen->couponList[static_cast<std::size_t>(step.row)]["id"];
            const bool chosen = std::find(step.ids.begin(), step.ids.end(), id.integer()) != step.ids.end();
            EXPECT_EQ(harness.checked(step.row), chosen && id.exists()) << step.row;
        }
        // Choosing and dropping stay inside the checkout; the host hears nothing of them.
        EXPECT_TRUE(callback->reports.empty());
    }

    TEST_F(CouponScreenTest, AScreenReaderHearsWhichCouponsAreChosenAndThatOneIsRefused)
    {
        open();
        platform::testing::AccessibilityEvents events;
        // Coffee (50) and books (60) are chosen; shoes (100.50) would take the total over 200.
        for (const int row : { 1, 3, 2 })
            ASSERT_TRUE(harness.tap(row)) << row;
        // 50 + 60 is 110, and 100.50 more would make 210.50. The refusal is announced once, and
        // the two accepted taps raise no alert.
        EXPECT_EQ(events.alerts(), std::vector<std::string> { CouponViewController::overBudgetToastMessage });
        for (int row = 0; row < 4; ++row) {
            const auto cell = harness.row(row);
            const bool chosen = row == 1 || row == 3;
            const auto seen = testing::AccessibleSeen::of(*cell);
            EXPECT_EQ(seen.selected, chosen) << "row " << row;
            EXPECT_TRUE(seen.checkable) << "row " << row << ": several may be chosen, each with a tick";
            EXPECT_EQ(seen.checked, chosen) << "row " << row;
            EXPECT_FALSE(testing::AccessibleSeen::listed(cell->contentView(), *cell->isSelectedCheckbox.lock()))
                << "row " << row << ": the tick is not read apart from its row";
        }
        // Dropping one coupon must leave the state of the other chosen row untouched.
        ASSERT_TRUE(harness.tap(1));
        EXPECT_FALSE(testing::AccessibleSeen::of(*harness.row(1)).selected) << "a dropped coupon";
        EXPECT_TRUE(testing::AccessibleSeen::of(*harness.row(3)).selected);
    }

    TEST_F(CouponScreenTest, SpaceOnACouponTellsAScreenReaderAtOnceThatItIsChosenOrDropped)
    {
        open();
        const auto coupon = harness.row(1);
        // Change events are reported by accessible name, so the row's name is taken before any key
        // is pressed.
        const std::string name = testing::AccessibleSeen::of(*coupon).name;
        platform::testing::AccessibilityEvents events;
        // The key goes to the row itself, which needs the keyboard focus first.
        ASSERT_TRUE(coupon->takeKeyboardFocus());
        // The first press chooses the coupon and the second drops it. The list is cleared in
        // between, so each press must raise exactly one selection change and one check change of
        // its own.
        for (const bool chosen : { true, false }) {
            events.clear();
            platform::testing::InputDriver::key(*coupon, Qt::Key_Space);
            EXPECT_EQ(harness.checked(1), chosen);
            EXPECT_EQ(events.selectionChanges(), std::vector<std::string> { name }) << (chosen ? "chosen" : "dropped");
            EXPECT_EQ(events.checkChanges(), std::vector<std::string> { name }) << (chosen ? "chosen" : "dropped");
        }
    }

    TEST_F(CouponScreenTest, TheBudgetEdgeAndTotalsAreExactDoubles)
    {
        // 100 at 7 % is 7.000000000000001: a coupon worth 7 fits. 1000 at 0.7 % is 6.999999999999999: it does not.
        open(reply(R"({"amount":100,"cashback_percentage":7})", R"([{"id":1,"amount":7}])"));
        // 7 is below the budget of 7.000000000000001, so no rounding or tolerance is involved in
        // accepting it.
        harness.tap(0);
        EXPECT_EQ(harness.payment->selected_coupon, Ids { 1 });
        open(reply(R"({"amount":1000,"cashback_percentage":0.7})", R"([{"id":1,"amount":7}])"));
        harness.tap(0);
        EXPECT_TRUE(harness.payment->selected_coupon.empty());
        EXPECT_EQ(CouponHarness::toastText(), CouponViewController::overBudgetToastMessage);

        // The total is printed unrounded, and dropping everything brings it back to exactly nothing.
        open(reply(R"({"amount":100,"cashback_percentage":1})", R"([{"id":1,"amount":0.1},{"id":2,"amount":0.2}])"));
        harness.tap(0);
        harness.tap(1);
        // 0.1 + 0.2 in doubles; both fit the budget of 1.
        EXPECT_EQ(harness.chosenTotal(), "\u20B9 0.30000000000000004");
        harness.tap(0);
        // Subtracting 0.1 from the previous total would leave 0.20000000000000004. Exactly 0.2
        // comes out only when the total is added up afresh from the coupons still chosen.
        EXPECT_EQ(harness.chosenTotal(), "\u20B9 0.2");
        harness.tap(1);
        EXPECT_EQ(harness.chosenTotal(), "\u20B9 0.0");

        // With no budget only coupons worth nothing can be chosen.
        open(reply(R"({"amount":100})", R"([{"id":1,"amount":0},{"id":2,"amount":"free"},{"id":3,"amount":1}])"));
        // "free" is no number and counts as nothing, so ids 1 and 2 fit a budget of zero, while
        // the coupon worth 1 is refused.
        for (const int row : { 0, 1, 2 })
            harness.tap(row);
        EXPECT_EQ(harness.payment->selected_coupon, (Ids { 1, 2 }));
        EXPECT_EQ(harness.chosenTotal(), "\u20B9 0.0");
    }

    // Follows the choice through the whole path: coupon screen, payment chooser, bank list, bank
    // page. The ids must arrive there as one text field of the form.
    TEST_F(CouponScreenTest, ChosenIdsReachTheBankPageForm)
    {
        harness.registerStandIns();
        const std::string banks = R"({"data":{"amount":2000,"cashback_percentage":10},"bankcodes":{
            "A":{"qz_category":"major","category":"Net Banking","bank_name":"Alder Bank","bank_id":"ALD","image":"NA"}},
            "coupons":[{"id":7,"amount":10},{"id":3,"amount":20},{"id":5,"amount":30}]})";
        // Tapping row 2 twice chooses id 5 and drops it again, leaving 7 and 3 in the order they
        // were tapped, not sorted. Without any tap the field is still sent, as an empty list.
        const struct {
            std::vector<int> taps;
            const char* form;
        } cases[] = { { { 0, 1, 2, 2 }, "[7, 3]" }, { {}, "[]" } };
        for (const auto& c : cases) {
            open(banks);
            // Net banking is the only option offered, so item 0 of the chooser is certain to lead
            // to the bank list. It has to be set before the chooser opens.
            harness.payment->payment_options = { Constants::NetBankingOption };
            for (const int row : c.taps)
                harness.tap(row);
            ControlDriver::tap(*harness.screen->btnProceedToPay.lock());
            harness.time->runUntilIdle();
            const auto chooser = harness.topAs<PaymentOptionsView>();
            ASSERT_NE(chooser, nullptr);
            // The chooser is laid out before one of its items is selected; the bank list below
            // gets the same treatment.
            ScreenDriver::layout(*chooser);
            ASSERT_TRUE(ControlDriver::selectItem(*chooser->collectionMenu.lock(), IndexPath::forItem(0)));
            harness.time->runUntilIdle();
            const auto list = harness.topAs<ListOptionsView>();
            ASSERT_NE(list, nullptr);
            ScreenDriver::layout(*list);
            ASSERT_TRUE(ControlDriver::selectItem(*list->collectionMenu.lock(), IndexPath::forItem(0)));
            harness.time->runUntilIdle();
            const auto bank = harness.topAs<WebPaymentViewController>();
            ASSERT_NE(bank, nullptr);
            EXPECT_EQ(bank->data().at("selected_coupon"), c.form);
            // Takes the chooser, the list and the bank page off the stack before the next case
            // opens its own coupon screen.
            harness.checkout->popToViewController(*harness.screen, false);
        }
    }

    // Covers the connection check on the button and the hand-over in the segue separately: a tap
    // offline goes nowhere, but a segue once started always passes payment and callback on.
    TEST_F(CouponScreenTest, ProceedOpensTheChooserWithTheRecordOnlineAndToastsOffline)
    {
        open();
        harness.network.setReachable(false);
        ControlDriver::tap(*harness.screen->btnProceedToPay.lock());
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), harness.screen);
        const auto toast = platform::testing::ScreenDriver::currentToast();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->message(), stringConstants::noInternetToastMessage);
        const auto frame = harness.screen->view()->frame();
        // Centred across the screen, with its middle 80 above the bottom edge.
        EXPECT_EQ(toast->center(), (platform::Point { frame.width() / 2, frame.height() - 80 }));

        harness.network.setReachable(true);
        ControlDriver::tap(*harness.screen->btnProceedToPay.lock());
        harness.time->runUntilIdle();
        const auto chooser = harness.topAs<PaymentOptionsView>();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->payment, harness.payment);
        EXPECT_EQ(chooser->kovCallBack, callback);
        const auto stack = harness.checkout->viewControllers();
        // The root, the coupon screen and the chooser, from bottom to top.
        ASSERT_EQ(stack.size(), 3U);
        EXPECT_EQ(stack[1], harness.screen);
        // A second proceed from under the chooser opens nothing more.
        harness.screen->btnProceedPay(nullptr);
        EXPECT_EQ(harness.checkout->viewControllers().size(), 3U);

        // The segue hands its inputs over even when the connection dropped after the tap.
        harness.checkout->popToViewController(*harness.screen, false);
        harness.network.setReachable(false);
        // Calling the segue directly skips the button's connection check, which stands for a
        // connection lost between the tap and the transition.
        harness.screen->performSegue(CouponViewController::proceedSegue, nullptr);
        const auto late = harness.topAs<PaymentOptionsView>();
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(late->payment, harness.payment);
        EXPECT_EQ(late->kovCallBack, callback);
        EXPECT_TRUE(callback->reports.empty());
    }

    // Cancel and back must behave alike, so every flag value is tried both ways on a freshly
    // opened screen. True, 1 and "YES" lead to the reasons page; false, 0, "no" and null lead to
    // the confirmation alert.
    TEST_F(CouponScreenTest, CancelAndTheBackControlOpenTheReasonsOrTheConfirmation)
    {
        const struct {
            // Raw JSON, so R"("YES")" is a string value while true and 1 are a boolean and a
            // number.
            const char* flag;
            bool reasons;
        } cases[] = { { "true", true }, { "1", true }, { R"("YES")", true }, { "false", false }, { "0", false },
            { R"("no")", false }, { "null", false } };
        for (const auto& c : cases) {
            for (const bool viaBack : { false, true }) {
                open(reply(std::string(R"({"is_cancellation_reason_enabled":)") + c.flag + "}"));
                if (viaBack)
                    harness.screen->btnBackNav(nullptr);
                else
                    ControlDriver::tap(*harness.screen->btnCancel.lock());
                harness.time->runUntilIdle();
                const auto presented = harness.checkout->presentedViewController();
                // Null when the alert was presented instead, so the two checks below require
                // exactly one of the two to appear.
                const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(presented);
                EXPECT_EQ(reasons != nullptr, c.reasons) << c.flag;
                EXPECT_EQ(ScreenDriver::presentedAlert() != nullptr, !c.reasons) << c.flag;
                if (reasons) {
                    EXPECT_EQ(reasons->payment, harness.payment);
                    EXPECT_EQ(reasons->kovCallBack, callback);
                    EXPECT_EQ(reasons->modalPresentationStyle(), platform::ModalPresentationStyle::overFullScreen);
                }
                // The screen never pops itself.
                EXPECT_EQ(harness.top(), harness.screen);
                // Uses presented rather than reasons, so that the alert is dismissed too and the
                // next round starts with nothing on top.
                if (presented)
                    presented->dismiss(false);
                harness.time->runUntilIdle();
            }
        }
        EXPECT_TRUE(callback->reports.empty());
    }

    TEST_F(CouponScreenTest, TheConfirmationReportsOneCancellationOnOKAndNothingOnCancel)
    {
        open();
        harness.screen->cancelTransaction(nullptr);
        ASSERT_NE(ScreenDriver::presentedAlert(), nullptr);
        EXPECT_EQ(ScreenDriver::presentedAlert()->alertTitle(), stringConstants::cancelTransactionMessage);
        EXPECT_EQ(ScreenDriver::presentedAlert()->message(), "");
        // Cancel here refuses the cancellation: the alert goes away and the payment continues.
        ASSERT_TRUE(ScreenDriver::tapAlertAction("Cancel"));
        harness.time->runUntilIdle();
        EXPECT_TRUE(callback->reports.empty());
        EXPECT_EQ(harness.top(), harness.screen);

        // The first alert was used up by its action, so the confirmation is asked for again.
        harness.screen->cancelTransaction(nullptr);
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        harness.time->runUntilIdle();
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].data, R"({"Error": "user canceled"})");
        // Fixes the exact text the host receives, including the single blank after the colon.
        EXPECT_EQ(callback->reports[0].data.size(), 26U);
        EXPECT_EQ(callback->reports[0].status, S::TXN_USERCANCELLED_CODE);
    }

    // Separates being covered from being removed. When another page covers the coupon screen, the
    // checkout and the choice must survive; when the screen is popped off the stack, the checkout
    // must end.
    TEST_F(CouponScreenTest, CoveringKeepsTheCheckoutOpenAndRemovalClosesOnlyTheCheckout)
    {
        open();
        harness.tap(1);
        harness.screen->performSegue(CouponViewController::proceedSegue, nullptr);
        harness.time->runUntilIdle();
        // Back from the chooser to the same coupon screen, where the total and the tick must still
        // show the 50 chosen before.
        harness.checkout->popViewController(false);
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.host->presentedViewController(), harness.checkout);
        EXPECT_EQ(harness.top(), harness.screen);
        EXPECT_EQ(harness.chosenTotal(), "\u20B9 50.0");
        EXPECT_TRUE(harness.checked(1));
        EXPECT_TRUE(callback->reports.empty());

        // Popped: the screen asks the root to end the checkout, which closes it once the host has its result.
        harness.checkout->popToViewController(*harness.root, false);
        harness.time->runUntilIdle();
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].data, CancelConfirmation::cancelledData);
        EXPECT_EQ(callback->reports[0].status, S::TXN_USERCANCELLED_CODE);
        // The report has been delivered, yet the checkout is still presented: the screen did not
        // close it on its own.
        EXPECT_EQ(harness.host->presentedViewController(), harness.checkout);

        // Without a root to ask, it closes the checkout itself, and only the checkout.
        open();
        // Taken away before the pop, because the screen looks for someone to ask only when it is
        // removed.
        harness.screen->kovCallBack = nullptr;
        harness.checkout->popToViewController(*harness.root, false);
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.host->presentedViewController(), nullptr);
        EXPECT_EQ(ScreenDriver::visibleViewController(), harness.host);
        // Still the one report from the first half of the test; this second closing sent none.
        EXPECT_EQ(callback->reports.size(), 1U);
    }

    TEST_F(CouponScreenTest, LayoutPassesKeepOneGradientEachAndTheCountdownInTheBar)
    {
        open();
        // Each new width forces another layout pass. A pass that added a gradient without
        // replacing the old one would leave three or more.
        for (const double width : { 375.0, 414.0, 320.0 }) {
            platform::Screen::main().setSize({ width, 812 });
            ScreenDriver::layout(*harness.screen);
        }
        const auto header = harness.screen->viewOfCoupans.lock();
        const auto bar = harness.screen->viewOfBottomButtons.lock();
        EXPECT_EQ(gradientCount(*header), 1U);
        EXPECT_EQ(gradientCount(*bar), 1U);
        // Plain Color means platform::Color in this namespace because of the using declaration
        // above, so the checkout's own colours need the qualified name.
        EXPECT_EQ(header->backgroundColor(), tarnwick::Color::endColor);
        EXPECT_EQ(bar->backgroundColor(), tarnwick::Color::buttonEndColor);
        // Both amount boxes lie above the header's gradient; the bar's controls above the bar's.
        const auto& boxes = header->subviews();
        EXPECT_EQ(boxes[boxes.size() - 2], harness.screen->viewOfCashback.lock());
        EXPECT_EQ(boxes.back(), harness.screen->viewOfSelectedCoupan.lock());
        EXPECT_EQ(bar->subviews().back(), harness.screen->lblLine.lock());
        EXPECT_EQ(harness.screen->title(), stringConstants::navigationTitle());
        const auto item = harness.screen->navigationItem().rightBarButtonItem();
        ASSERT_NE(item, nullptr);
        // Compares the view itself and not its text: the bar must hold the very label that
        // TimeProgress hands out.
        EXPECT_EQ(item->customView(), TimeProgress::timeProgress().getTimerLabel(*header));
        // With no extended edges, the content starts below the navigation bar instead of running
        // underneath it.
        EXPECT_EQ(harness.screen->edgesForExtendedLayout(), platform::RectEdge::none);
    }

} // namespace
} // namespace tarnwick
