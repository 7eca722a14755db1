/*
 * Drives the modal discount dialog from opening to closing, with requests held by the harness
 * until a test answers them. The dialog has two panels, one for entering a code and one for the
 * code applied, and recordShown() tells them apart. An accepted reply switches to the second panel
 * and informs the delegate at once; closing follows after a short delay that the tests step
 * through with the harness's clock. A refusal or failure leaves the entry panel in place and the
 * delegate uninformed.
 */
#include "DiscountTestSupport.h"
#include "checkout/discount/DiscountViewController.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ToastView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <array>

namespace tarnwick {
namespace {

    using platform::HttpResponse;
    using platform::testing::ControlDriver;
    using testing::DiscountHarness;
    using Values = std::array<std::string, 4>;

    // Stores the four texts in the order of the parameters: final amount, code, charge,
    // description. The tests compare them by position.
    class RecordingDialogDelegate : public DiscountViewControllerDelegate {
    public:
        void updateDiscountValue(const std::string& finalAmount, const std::string& appliedCouponCode,
            const std::string& tdrCharge, const std::string& discountDescript) override
        {
            received.push_back({ finalAmount, appliedCouponCode, tdrCharge, discountDescript });
        }
        std::vector<Values> received;
    };

    // The amounts are numbers here but reach the delegate as texts without added zeros: 950
    // becomes "950" and 9.5 stays "9.5".
    const std::string accepted = R"({"status":true,"discount_desc":"Flat 50 off",)"
                                 R"("possible_tdr":{"creditcardview":{"final_amount":950,"tarnwick_charge":9.5}}})";

    class DiscountDialogTest : public ::testing::Test {
    protected:
        // The discounted amount and the description are set in both cases; it is the applied code,
        // empty or not, that decides which panel the dialog opens on. Without a delegate the
        // dialog behaves differently after an accepted code, hence the first parameter.
        void open(bool withDelegate = true, const std::string& applied = "")
        {
            dialog = std::make_shared<DiscountViewController>();
            dialog->paymentoption = "creditcardview";
            dialog->accessKey = "AK-7";
            dialog->payment = DiscountHarness::payment("{}");
            dialog->bin_number = "411111";
            dialog->payableAmount = 507.98;
            dialog->discountCode = applied;
            dialog->discountedAmountAfterDiscount = "900";
            dialog->discountDescript = "Ten percent";
            if (withDelegate)
                dialog->delegate = delegate;
            dialog->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
            harness.checkout->present(dialog, true);
            harness.time->runUntilIdle();
            ControlDriver::layout(*dialog->view());
        }
        platform::TextField& field() const { return *dialog->txtPromocode.lock(); }
        // True when the record panel is visible at height 145 and the entry panel is hidden at
        // height 0. A half-finished switch, such as a hidden panel that keeps its height, counts
        // as not shown.
        bool recordShown() const
        {
            return !dialog->viewOfRecord.lock()->isHidden() && dialog->heightOfRecord.lock()->constant() == 145
                && dialog->viewOfApply.lock()->isHidden() && dialog->heightOFApplyView.lock()->constant() == 0;
        }
        std::string text(const std::weak_ptr<platform::Label>& label) const { return label.lock()->text().value_or(""); }
        // Typing has to come first, because Apply is hidden and has no width while the field is
        // empty.
        void apply(const std::string& code)
        {
            ControlDriver::type(field(), code);
            ControlDriver::tap(*dialog->btnApplyButton.lock());
            harness.time->runUntilIdle();
        }
        // Compares with the current dialog, so another one on the same stack does not count.
        bool presented() const { return harness.checkout->presentedViewController() == dialog; }

        DiscountHarness harness;
        std::shared_ptr<RecordingDialogDelegate> delegate = std::make_shared<RecordingDialogDelegate>();
        std::shared_ptr<DiscountViewController> dialog;
    };

    TEST_F(DiscountDialogTest, OpensOnTheEntryPanelOrOnTheCodeAlreadyApplied)
    {
        open();
        EXPECT_FALSE(recordShown());
        EXPECT_EQ(dialog->heightOFApplyView.lock()->constant(), 99);
        EXPECT_TRUE(dialog->btnApplyButton.lock()->isHidden());
        // Hidden and zero width go together, so the field can use the space; one typed character
        // brings the button back at 80.
        EXPECT_EQ(dialog->widthOfBtnApply.lock()->constant(), 0);
        ControlDriver::type(field(), "S");
        EXPECT_FALSE(dialog->btnApplyButton.lock()->isHidden());
        EXPECT_EQ(dialog->widthOfBtnApply.lock()->constant(), 80);
        // The first dialog has to go before the second is presented on the same stack.
        dialog->dismiss(false);

        open(true, "SAVE10");
        EXPECT_TRUE(recordShown());
        // The discounted amount is shown as the text that was passed in, while the amount to pay
        // is formatted from the number 507.98.
        EXPECT_EQ(text(dialog->lblDiscountedAmount), "\u20B9 900");
        EXPECT_EQ(text(dialog->lblPayAmount), "\u20B9 507.98");
        EXPECT_EQ(dialog->lblAppliedCuoponCode.lock()->attributedText()->string(), "Applied coupon code: SAVE10");
        EXPECT_EQ(text(dialog->lblInfo), "Ten percent");
    }

    TEST_F(DiscountDialogTest, SendsTheCardPrefixInPlainWithBothHeaders)
    {
        open();
        apply("SAVE10");
        EXPECT_NE(platform::ActivityOverlay::find(*dialog->view()), nullptr);
        const auto requests = harness.discountRequests();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].url.text(), DiscountHarness::testBase + "/webservice/applyDiscountCode");
        EXPECT_EQ(requests[0].value("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        EXPECT_EQ(requests[0].value("Accept"), "application/json; charset=utf-8");
        // Unlike the list screen, the dialog sends bin_number without encrypting it. Comparing the
        // whole vector checks the order and the number of fields as well.
        const std::vector<std::pair<std::string, std::string>> expected { { "access_key", "AK-7" }, { "txn_id", "T-1" },
            { "mode_selected", "creditcardview" }, { "bin_number", "411111" }, { "bank_wallet_name", "" },
            { "discount_code", "SAVE10" }, { "savedcard_id", "" } };
        EXPECT_EQ(testing::formFields(requests[0].body), expected);
        // The first request is still unanswered here, so the second tap must not add another.
        ControlDriver::tap(*dialog->btnApplyButton.lock());
        EXPECT_EQ(harness.discountRequests().size(), 1U);
    }

    TEST_F(DiscountDialogTest, AnAcceptedCodeIsTheOneSentReportedOnceThenTheDialogCloses)
    {
        open();
        apply("FLAT50");
        // The field is changed while the request is on its way. The panel and the delegate must
        // still name FLAT50, the code the gateway accepted, and not what the field holds when the
        // reply arrives.
        field().setText("FLAT50 and more");
        ASSERT_TRUE(harness.answerDiscount(HttpResponse::answer(200, accepted)));
        EXPECT_EQ(platform::ActivityOverlay::find(*dialog->view()), nullptr);
        EXPECT_TRUE(recordShown());
        EXPECT_EQ(text(dialog->lblDiscountedAmount), "\u20B9 950");
        EXPECT_EQ(text(dialog->lblPayAmount), "\u20B9 507.98");
        EXPECT_EQ(dialog->lblAppliedCuoponCode.lock()->attributedText()->string(), "Applied coupon code: FLAT50");
        ASSERT_EQ(delegate->received.size(), 1U);
        EXPECT_EQ(delegate->received[0], (Values { "950", "FLAT50", "9.5", "Flat 50 off" }));
        EXPECT_TRUE(presented());
        // The closing step lies between the two advances: after 0.4 seconds the dialog is still up
        // without a toast, after 0.6 it is gone. Moving the delay out of that span breaks this
        // test.
        harness.time->advance(0.4);
        EXPECT_TRUE(presented());
        EXPECT_EQ(platform::Toast::find(*dialog->view()), nullptr);
        harness.time->advance(0.2);
        EXPECT_FALSE(presented());
        // Closing must not report a second time; the one report was made when the reply came.
        EXPECT_EQ(delegate->received.size(), 1U);
        // The success toast was put on the dialog, and leaves with it.
        const auto toast = platform::Toast::find(*dialog->view());
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->message(), "Discount applied successfully");
    }

    TEST_F(DiscountDialogTest, ApplyWithNoCodeAsksForOneAndSendsNothing)
    {
        open();
        // Emptied without passing through the rule that hides Apply.
        ControlDriver::type(field(), "A");
        field().setText("");
        // The tap succeeds because setText left the button visible, so it is the handler's own
        // check that catches the empty code.
        ASSERT_TRUE(ControlDriver::tap(*dialog->btnApplyButton.lock()));
        EXPECT_EQ(DiscountHarness::toastText(), "Please enter valid discount code");
        EXPECT_EQ(platform::ActivityOverlay::find(*dialog->view()), nullptr);
        EXPECT_TRUE(harness.discountRequests().empty());
        EXPECT_FALSE(recordShown());
    }

    TEST_F(DiscountDialogTest, EscapeAndClosingTheWindowCloseTheDialog)
    {
        open(true, "SAVE10");
        EXPECT_TRUE(platform::Application::shared().keyWindow()->performEscape());
        harness.time->runUntilIdle();
        EXPECT_FALSE(presented());

        open(true, "SAVE10");
        const auto asking = std::make_shared<testing::RecordingCallBack>();
        EXPECT_TRUE(dialog->askToLeave(asking));
        harness.time->runUntilIdle();
        EXPECT_FALSE(presented());
        EXPECT_TRUE(asking->reports.empty());
        // Leaving the dialog keeps the applied code: the delegate hears nothing, whereas Delete
        // sends it four empty texts.
        EXPECT_TRUE(delegate->received.empty());
    }

    TEST_F(DiscountDialogTest, WithoutADelegateAnAcceptedCodeStaysOnTheDialog)
    {
        open(false);
        apply("FLAT50");
        // The text "yes" counts as accepted, and the record panel appears even though the reply
        // has no possible_tdr.
        ASSERT_TRUE(harness.answerDiscount(HttpResponse::answer(200, R"({"status":"yes"})")));
        EXPECT_TRUE(recordShown());
        // Three seconds is well past the delay after which a dialog with a delegate would have
        // closed.
        harness.time->advance(3);
        EXPECT_TRUE(presented());
        EXPECT_EQ(DiscountHarness::toastText(), std::nullopt);
    }

    TEST_F(DiscountDialogTest, ARefusalOrAFailureLeavesTheEntryPanel)
    {
        // False, "no", 0 and a missing status are all refusals. The message is chosen as on the
        // list screen: "error" before "msg_desc", nothing when "error" is not a text, and the
        // fixed sentence when both are missing.
        const struct {
            HttpResponse reply;
            std::optional<std::string> toast;
        } rows[] = {
            { HttpResponse::answer(200, R"({"status":false,"error":"Expired","msg_desc":"x"})"), "Expired" },
            { HttpResponse::answer(200, R"({"status":"no","msg_desc":"Only for Visa"})"), "Only for Visa" },
            { HttpResponse::answer(200, R"({"error":5,"msg_desc":"x"})"), std::nullopt },
            { HttpResponse::answer(200, R"({"status":0})"), "Sorry,Something went wrong" },
            { HttpResponse::answer(200, "[]"), std::nullopt },
            { HttpResponse::answer(200, "not json"), std::nullopt },
            { HttpResponse::failure("Could not connect to the server."), std::nullopt },
        };
        for (const auto& row : rows) {
            open();
            apply("CODE");
            ASSERT_TRUE(harness.answerDiscount(row.reply));
            EXPECT_EQ(platform::ActivityOverlay::find(*dialog->view()), nullptr);
            EXPECT_FALSE(recordShown());
            EXPECT_EQ(DiscountHarness::toastText(), row.toast);
            EXPECT_TRUE(delegate->received.empty());
            // Checked for failures as well as refusals, since a dialog that stayed in the
            // requesting state would accept no further code.
            EXPECT_FALSE(dialog->isRequesting());
            platform::Toast::hide(*dialog->view());
            dialog->dismiss(false);
        }
    }

    TEST_F(DiscountDialogTest, DeleteReportsTheRemovalAndClosePutsTheDialogAway)
    {
        open(true, "SAVE10");
        dialog->btnDelete(nullptr);
        ASSERT_EQ(delegate->received.size(), 1U);
        // Four empty texts are how a removal is reported, so a delegate has to read an empty code
        // as "no discount" and not as an amount to show.
        EXPECT_EQ(delegate->received[0], (Values { "", "", "", "" }));
        EXPECT_FALSE(recordShown());
        // Delete returns to the entry panel and leaves the dialog open, so another code can be
        // entered; closing is a separate step.
        EXPECT_TRUE(presented());
        dialog->btnClose(nullptr);
        harness.time->runUntilIdle();
        EXPECT_FALSE(presented());
    }

    TEST_F(DiscountDialogTest, ADialogClosedBeforeTheReplyStillHandsTheAcceptedCodeOn)
    {
        open();
        apply("BOOKS10");
        ASSERT_EQ(harness.discountRequests().size(), 1U);
        dialog->btnClose(nullptr);
        harness.time->runUntilIdle();
        ASSERT_FALSE(presented());
        const std::weak_ptr<DiscountViewController> left = dialog;
        // With the stack and the test both letting go, what keeps the dialog alive is the pending
        // request.
        dialog.reset();
        EXPECT_FALSE(left.expired()) << "the request keeps the dialog until its reply";
        // A dialog opened since then is not the closed one's to dismiss.
        open();
        // The new dialog has sent nothing, so this reply goes to the closed dialog's request. Both
        // dialogs share the delegate, and the code BOOKS10 shows which one reported.
        ASSERT_TRUE(harness.answerDiscount(HttpResponse::answer(200, accepted)));
        ASSERT_EQ(delegate->received.size(), 1U);
        EXPECT_EQ(delegate->received[0], (Values { "950", "BOOKS10", "9.5", "Flat 50 off" }));
        harness.time->advance(0.4);
        EXPECT_FALSE(left.expired()) << "its delayed step still holds it";
        harness.time->advance(0.2);
        // Once the delayed step has run, nothing holds the closed dialog. That step must also
        // leave the newly opened one presented, as the next check shows.
        EXPECT_TRUE(left.expired());
        EXPECT_TRUE(presented());
        EXPECT_EQ(delegate->received.size(), 1U);
    }

} // namespace
} // namespace tarnwick
