/*
 * Opens a real payment screen on a test harness and checks what surrounds its content: the fee and
 * total lines, the gradients, the countdown and no-connection notice, and the cancel flow. The
 * fixture builds a WalletPinViewController from a JSON reply, sets its inputs and pushes it; the
 * tests then read its weakly held labels and panels. Answers to a cancel are collected in a
 * RecordingCallBack. The countdown and the notice are single views from TimeProgress, so each sits
 * on one screen at a time.
 */
#include "checkout/modes/PaymentScreen.h"

#include "ModesTestSupport.h"
#include "checkout/host/Color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/modes/WalletPinViewController.h"
#include "checkout/session/FeedbackViewController.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::ModesHarness;
    using testing::RecordingCallBack;

    // Looks at direct sublayers only, so the size of the result shows how many gradients have
    // piled up on the view.
    std::vector<std::shared_ptr<platform::GradientLayer>> gradients(const platform::View& view)
    {
        std::vector<std::shared_ptr<platform::GradientLayer>> found;
        for (const auto& layer : view.layer().sublayers()) {
            if (auto gradient = std::dynamic_pointer_cast<platform::GradientLayer>(layer))
                found.push_back(gradient);
        }
        return found;
    }

    // The chrome as every full payment screen shows it, on the issuer list.
    class ChromeTest : public ::testing::Test {
    protected:
        // Sets the inputs before the push, since tests read the labels straight after this
        // returns. The default mode is the key under which the fee cases look for their charge.
        std::shared_ptr<WalletPinViewController> open(
            const std::string& reply, std::optional<double> amount = 500, const std::string& mode = "netbanking")
        {
            auto screen = std::make_shared<WalletPinViewController>();
            screen->payment = ModesHarness::payment(reply);
            screen->paymentCallback = callback;
            screen->payableAmount = amount;
            screen->paymentMode = mode;
            harness.push(screen);
            return screen;
        }
        // Needs a label whose screen is still alive, as the weak pointer is locked without a null
        // check.
        static std::optional<std::string> text(const std::weak_ptr<platform::Label>& label)
        {
            return label.lock()->text();
        }

        ModesHarness harness;
        std::shared_ptr<RecordingCallBack> callback = std::make_shared<RecordingCallBack>();
    };

    // A charge of 5 must show as 5.0. When the customer bears the fee but the mode has no entry,
    // or its charge is not a number, the line still appears with 0.0. It is blank when the switch
    // is "no" or absent, and blank means a text that is set but empty: an unset one would be
    // nullopt and fail the comparison.
    TEST_F(ChromeTest, FeeLineShowsTheModesChargeWhenTheCustomerBearsIt)
    {
        const struct {
            const char* data;
            std::string fee;
        } cases[] = {
            { R"("is_tdr_on_customer":true,"possible_tdr":{"netbanking":{"tarnwick_charge":"11.8"}})",
                "\u20B911.8(Convenience fee)" },
            { R"("is_tdr_on_customer":"yes","possible_tdr":{"netbanking":{"tarnwick_charge":5}})",
                "\u20B95.0(Convenience fee)" },
            { R"("is_tdr_on_customer":true,"possible_tdr":{"upi":{"tarnwick_charge":5}})", "\u20B90.0(Convenience fee)" },
            { R"("is_tdr_on_customer":true,"possible_tdr":{"netbanking":{"tarnwick_charge":"abc"}})",
                "\u20B90.0(Convenience fee)" },
            { R"("is_tdr_on_customer":"no","possible_tdr":{"netbanking":{"tarnwick_charge":5}})", "" },
            { R"("possible_tdr":{"netbanking":{"tarnwick_charge":5}})", "" },
        };
        for (const auto& c : cases) {
            const auto screen = open(std::string(R"({"data":{)") + c.data + "}}");
            EXPECT_EQ(text(screen->lblConvenienceFee), c.fee) << c.data;
            // The fee is shown beside the total and not added to it: 500 with a charge of 11.8
            // still reads 500.0.
            EXPECT_EQ(text(screen->lblTotalAmount), "\u20B9500.0") << c.data;
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(ChromeTest, TotalShowsThePayableAmountAsDouble)
    {
        EXPECT_EQ(text(open("{}", 250.5)->lblTotalAmount), "\u20B9250.5");
        // A 32-bit float steps by 1/64 at this size and would hold 131072.546875, so this value
        // shows that the amount stays a double up to the label.
        EXPECT_EQ(text(open("{}", 131072.55)->lblTotalAmount), "\u20B9131072.55");
        const auto none = open("{}", std::nullopt);
        EXPECT_EQ(text(none->lblTotalAmount).value_or(""), "");
    }

    TEST_F(ChromeTest, RepaintingReplacesTheGradientsAndRaisesTheTexts)
    {
        const auto first = open("{}");
        const auto countdown = TimeProgress::timeProgress().getTimerLabel(*first->view());
        const auto panel = first->viewOfPayAmount.lock();
        const auto bar = first->viewOfBtnCancel.lock();
        // Each round covers the first screen and uncovers it again, which moves the one countdown
        // label to the second panel and back. If repainting added gradients instead of replacing
        // them, the rounds would leave extra ones on the first screen.
        for (int i = 0; i < 3; ++i) {
            const auto second = open("{}");
            EXPECT_EQ(countdown->superview(), second->viewOfPayAmount.lock().get());
            harness.checkout->popViewController(false);
            harness.time->runUntilIdle();
            EXPECT_EQ(countdown->superview(), panel.get());
        }
        ASSERT_EQ(gradients(*panel).size(), 1U);
        ASSERT_EQ(gradients(*bar).size(), 1U);
        const auto gradient = gradients(*panel)[0];
        EXPECT_EQ(gradient->frame(), platform::Rect(0, 0, first->view()->frame().width(), 95));
        EXPECT_EQ(gradient->colors(), (std::vector<platform::Color> { Color::startColor, Color::endColor }));
        EXPECT_EQ(gradient->startPoint(), (platform::Point { 0, 0 }));
        EXPECT_EQ(gradient->endPoint(), (platform::Point { 1, 0 }));
        EXPECT_EQ(gradients(*bar)[0]->frame().height(), bar->frame().height());
        EXPECT_EQ(bar->subviews().back(), first->btnCancel.lock());
        EXPECT_EQ(panel->backgroundColor(), Color::endColor);
    }

    TEST_F(ChromeTest, TheNoConnectionNoticeGoesOnTopOfTheScreenThatAsksForIt)
    {
        const auto first = open("{}");
        const auto second = open("{}");
        // Asks the covered first screen on purpose: the notice must go to the caller's view, not
        // to the screen on top. The later call on the second screen moves the same label over.
        first->showTimersContent();
        const auto notice = TimeProgress::timeProgress().getNoInternetLabel(*first->view());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(first->view()->subviews().back(), notice);
        second->showTimersContent();
        EXPECT_EQ(second->view()->subviews().back(), notice);
        EXPECT_EQ(notice->superview(), second->view().get());
    }

    // With reasons switched off, confirming the alert sends one report to the screen's callback.
    // With "yes" the tap opens the reason screen, which gets the same callback and payment record;
    // the count stays at one because the tap itself reports nothing.
    TEST_F(ChromeTest, CancelAsksForAReasonOrAConfirmation)
    {
        const auto plain = open(R"({"data":{"is_cancellation_reason_enabled":false}})");
        ASSERT_TRUE(ControlDriver::tap(*plain->btnCancel.lock()));
        ASSERT_TRUE(ScreenDriver::presentedAlert());
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].data, R"({"Error": "user canceled"})");
        EXPECT_EQ(callback->reports[0].status, StaticDataModel::TXN_USERCANCELLED_CODE);

        const auto withReasons = open(R"({"data":{"is_cancellation_reason_enabled":"yes"}})");
        ASSERT_TRUE(ControlDriver::tap(*withReasons->btnCancel.lock()));
        const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(ScreenDriver::visibleViewController());
        ASSERT_NE(reasons, nullptr);
        EXPECT_EQ(reasons->kovCallBack, callback);
        EXPECT_EQ(reasons->payment, withReasons->payment);
        EXPECT_EQ(callback->reports.size(), 1U);
    }

    // The callback passed to askToLeave takes the place of the screen's own: the report after OK
    // goes to asking, and callback stays empty. With reasons enabled, asking is handed on to the
    // reason screen.
    TEST_F(ChromeTest, LeavingByTheWindowAsksTheCancelQuestionAndAnswersWhoAsked)
    {
        const auto asking = std::make_shared<RecordingCallBack>();
        const auto plain = open(R"({"data":{"is_cancellation_reason_enabled":false}})");
        EXPECT_TRUE(plain->askToLeave(asking));
        const auto alert = ScreenDriver::presentedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), stringConstants::cancelTransactionMessage);
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        ASSERT_EQ(asking->reports.size(), 1U);
        EXPECT_EQ(asking->reports[0].status, StaticDataModel::TXN_USERCANCELLED_CODE);
        EXPECT_TRUE(callback->reports.empty());

        const auto withReasons = open(R"({"data":{"is_cancellation_reason_enabled":true}})");
        EXPECT_TRUE(withReasons->askToLeave(asking));
        const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(ScreenDriver::visibleViewController());
        ASSERT_NE(reasons, nullptr);
        EXPECT_EQ(reasons->kovCallBack, asking);
    }

} // namespace
} // namespace tarnwick
