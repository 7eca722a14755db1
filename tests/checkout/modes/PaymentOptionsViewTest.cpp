#include "checkout/modes/PaymentOptionsView.h"

#include "ModesTestSupport.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/WalletPinViewController.h"
#include "checkout/session/FeedbackViewController.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ConsoleCapture.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::ModesHarness;
    using testing::RecordingCallBack;
    using S = StaticDataModel;

    // Every mode has its own final amount, 501 to 508, and none equals the order amount of 500, so
    // an amount taken from the wrong entry is noticed. The switches mix a boolean, a number and a
    // word on purpose of coverage: all three forms must be understood.
    const std::string feeReply = R"({"public_key":"PK-1","data":{"amount":500,"is_tdr_on_customer":true,
        "enable_save_card":1,"enable_discount_code":"no","possible_tdr":{
        "debitcard":{"final_amount":501},"creditcard":{"final_amount":502},"netbanking":{"final_amount":503},
        "cashcard":{"final_amount":504},"debitatm":{"final_amount":505},"upi":{"final_amount":506},
        "emi":{"final_amount":507},"ola":{"final_amount":508}}}})";

    // Looks only at the view's direct sublayers; gradients inside subviews are not counted.
    std::size_t gradientCount(const platform::View& view)
    {
        std::size_t count = 0;
        for (const auto& layer : view.layer().sublayers())
            count += std::dynamic_pointer_cast<platform::GradientLayer>(layer) ? 1 : 0;
        return count;
    }

    class ChooserTest : public ::testing::Test {
    protected:
        void SetUp() override { harness.registerStandIns(); }

        // May be called repeatedly in one test; each call replaces payment and chooser, and the
        // caller pops the stack to its root in between.
        void open(const std::string& reply = feeReply, std::vector<std::string> modes = allModes(),
            const std::string& mode = "test")
        {
            payment = ModesHarness::payment(reply, mode);
            payment->payment_options = std::move(modes);
            // A recognisable pair of ids, so the tests can see which screens receive the coupons
            // and which do not.
            payment->selected_coupon = { 3, 7 };
            chooser = std::dynamic_pointer_cast<PaymentOptionsView>(
                Constants::getStoryboardInstance()->instantiateViewController("PaymentOptionsView"));
            // A fatal assertion in a helper leaves only the helper, so the test body would still
            // go on after a failure here.
            ASSERT_NE(chooser, nullptr);
            // Payment and callback are set before the push, so that the screen finds them when it
            // loads and appears.
            chooser->payment = payment;
            chooser->kovCallBack = callback;
            harness.push(chooser);
            // Lays out the grids, so that the tests can ask for cells.
            ScreenDriver::layout(*chooser);
        }
        // Tests rely on this order: item 1, for example, is the debit card.
        static std::vector<std::string> allModes()
        {
            return { Constants::SavedCardOption, Constants::DebitCardOption, Constants::CreditCardOption,
                Constants::NetBankingOption, Constants::WalletsCashCardOption, Constants::DebitAtmOption,
                Constants::UpiOption, Constants::EmaiOption, Constants::olaOption };
        }
        // The outlet is a weak pointer that is dereferenced unchecked, so call this only after
        // open() has succeeded.
        platform::CollectionView& grid() const { return *chooser->collectionMenu.lock(); }
        // Taps the tile of `modeName` as a finger would.
        bool tap(const std::string& modeName)
        {
            const auto& modes = chooser->paymentOptions;
            const auto found = std::find(modes.begin(), modes.end(), modeName);
            // The index is computed only when the mode was found; a mode that is not offered gives
            // false. True means only that the tile accepted the tap, not that a screen opened.
            const bool tapped = found != modes.end()
                && ControlDriver::selectItem(grid(), IndexPath::forItem(static_cast<int>(found - modes.begin())));
            harness.time->runUntilIdle();
            return tapped;
        }
        std::shared_ptr<platform::CollectionViewCell> tile(int item) const
        {
            return grid().cellForItem(IndexPath::forItem(item));
        }

        ModesHarness harness;
        std::shared_ptr<RecordingCallBack> callback = std::make_shared<RecordingCallBack>();
        std::shared_ptr<Payment> payment;
        std::shared_ptr<PaymentOptionsView> chooser;
    };

    TEST_F(ChooserTest, GridShowsTheEnabledModesInOrderWithTheirIconsAndNames)
    {
        // UPI comes before the ATM mode here, the reverse of allModes(), so the grid must follow
        // the payment's list and not a fixed order.
        open(feeReply, { Constants::SavedCardOption, Constants::DebitCardOption, Constants::UpiOption,
                           Constants::DebitAtmOption });
        ASSERT_EQ(grid().numberOfItems(0), 4);
        const struct {
            const char* title;
            const char* image;
        } expected[] = { { "Saved Cards", "saveCards" }, { "Debit Card", "DebitIcon" }, { "UPI", "upi" },
            { "Debit+ATM pin", "DebitATMIcon" } };
        for (int i = 0; i < 4; ++i) {
            const auto cell = std::dynamic_pointer_cast<CollectionBanner>(tile(i));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->lblTitle.lock()->text(), expected[i].title);
            EXPECT_EQ(cell->imgView.lock()->image(), platform::Image::named(expected[i].image)) << expected[i].image;
        }
        auto& strip = *chooser->collectionBanner.lock();
        ASSERT_EQ(strip.numberOfItems(0), 4);
        for (int i = 0; i < 4; ++i) {
            const auto badge = std::dynamic_pointer_cast<CollectionBanner>(strip.cellForItem(IndexPath::forItem(i)));
            ASSERT_NE(badge, nullptr);
            // Badge images come from a constant list by position, independent of which modes are
            // enabled.
            EXPECT_EQ(badge->imgView.lock()->image(),
                platform::Image::named(Constants::arrayOfbannerList[static_cast<std::size_t>(i)]));
        }
    }

    TEST_F(ChooserTest, TilesAndBadgesAreSizedFromTheScreenWidth)
    {
        for (const double width : { 375.0, 414.0, 320.0 }) {
            // The width is set before the chooser is built and laid out.
            platform::Screen::main().setSize({ width, 812 });
            open();
            const auto badge = chooser->sizeForItemAt(*chooser->collectionBanner.lock(), IndexPath::forItem(0));
            const auto mode = chooser->sizeForItemAt(grid(), IndexPath::forItem(0));
            // Four badges share the width less 30 points: 375 gives 86.25 each, 414 gives 96 and
            // 320 gives 72.5.
            EXPECT_EQ(*badge, (platform::Size { (width - 30) / 4, 60 }));
            // Three tiles share the width less 23 points: 320 gives (320 - 23) / 3 = 99.
            EXPECT_EQ(*mode, (platform::Size { (width - 23) / 3, 101 }));
            // Clears the stack, so the next round's chooser is pushed on the root alone.
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(ChooserTest, EachModeOpensItsScreenWithItsCodeAndPayableAmount)
    {
        open();
        // Saved cards have no entry of their own in the reply: they go out with the credit card's
        // code and its 502.
        const struct {
            std::string modeName;
            std::string code;
            double amount;
        } table[] = {
            { Constants::DebitCardOption, "debitcard", 501 },
            { Constants::CreditCardOption, "creditcard", 502 },
            { Constants::NetBankingOption, "netbanking", 503 },
            { Constants::WalletsCashCardOption, "cashcard", 504 },
            { Constants::DebitAtmOption, "debitatm", 505 },
            { Constants::SavedCardOption, "creditcard", 502 },
            { Constants::UpiOption, "upi", 506 },
            { Constants::EmaiOption, "emi", 507 },
            { Constants::olaOption, "ola", 508 },
        };
        for (const auto& row : table) {
            ASSERT_TRUE(tap(row.modeName)) << row.modeName;
            const auto screen = harness.top();
            ASSERT_NE(screen, chooser) << row.modeName;
            // The chooser keeps the amount of the last mode opened, so this value must change with
            // every row.
            EXPECT_EQ(chooser->payableAmount, row.amount) << row.modeName;
            // The saved cards screen takes its values through a separate interface, whose callback
            // member has another name; the other screens share ModeScreenInputs.
            if (const auto saved = std::dynamic_pointer_cast<SavedCardsInputs>(screen)) {
                EXPECT_EQ(saved->paymentMode, row.code);
                EXPECT_EQ(saved->payableAmount, row.amount);
                EXPECT_EQ(saved->kovCallBack, callback);
                EXPECT_EQ(saved->payment, payment);
            } else {
                const auto inputs = std::dynamic_pointer_cast<ModeScreenInputs>(screen);
                ASSERT_NE(inputs, nullptr) << row.modeName;
                EXPECT_EQ(inputs->paymentMode, row.code) << row.modeName;
                EXPECT_EQ(inputs->payableAmount, row.amount) << row.modeName;
                EXPECT_EQ(inputs->paymentCallback, callback) << row.modeName;
                EXPECT_EQ(inputs->payment, payment) << row.modeName;
            }
            // Back to the chooser, since the next tap needs its grid on the top screen.
            harness.checkout->popViewController(false);
            harness.time->runUntilIdle();
        }
    }

    TEST_F(ChooserTest, HandOffsSetTheFlagsAndSessionValuesOfEachScreen)
    {
        open();
        ASSERT_TRUE(tap(Constants::DebitCardOption));
        const auto debit = harness.topAs<testing::StandInCardView>();
        ASSERT_NE(debit, nullptr);
        // Debit and credit cards open the same scene, so these two flags are what tells the screen
        // which one it serves.
        EXPECT_TRUE(debit->isDebit);
        EXPECT_FALSE(debit->isCredit);
        // The public key comes from the top level of the reply, the access key from the payment
        // record.
        EXPECT_EQ(debit->publicKey, "PK-1");
        EXPECT_EQ(debit->accessKey, "AK-7");
        // The reply has the number 1 for saving cards and the word "no" for discounts; both arrive
        // as plain booleans.
        EXPECT_TRUE(debit->isSaveCard);
        EXPECT_FALSE(debit->isDiscount);
        EXPECT_EQ(debit->selectedCoupon, (std::vector<std::int64_t> { 3, 7 }));
        harness.checkout->popViewController(false);

        ASSERT_TRUE(tap(Constants::CreditCardOption));
        const auto credit = harness.topAs<testing::StandInCardView>();
        ASSERT_NE(credit, nullptr);
        EXPECT_TRUE(credit->isCredit);
        EXPECT_FALSE(credit->isDebit);
        harness.checkout->popViewController(false);

        ASSERT_TRUE(tap(Constants::SavedCardOption));
        const auto saved = harness.topAs<testing::StandInSavedCards>();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->publicKey, "PK-1");
        EXPECT_EQ(saved->accessKey, "AK-7");
        EXPECT_FALSE(saved->isDiscount);
        EXPECT_EQ(saved->selectedCoupon, (std::vector<std::int64_t> { 3, 7 }));
        harness.checkout->popViewController(false);

        // Each row turns on exactly one flag, so a flag set for the wrong mode shows up as well as
        // one that is missing.
        const struct {
            std::string modeName;
            bool netBanking, emi, wallet, debitAtm;
        } lists[] = {
            { Constants::NetBankingOption, true, false, false, false },
            { Constants::EmaiOption, false, true, false, false },
            { Constants::WalletsCashCardOption, false, false, true, false },
            { Constants::DebitAtmOption, false, false, false, true },
        };
        for (const auto& list : lists) {
            ASSERT_TRUE(tap(list.modeName));
            // The type of the screen that opened selects the checks: a ListOptionsView is compared
            // on net banking and EMI and must have its wallet and ATM flags off, while a
            // WalletPinViewController is compared on those two.
            if (const auto banks = harness.topAs<ListOptionsView>()) {
                EXPECT_EQ(banks->isNetBanking, list.netBanking);
                EXPECT_EQ(banks->isEMI, list.emi);
                EXPECT_FALSE(banks->isWallet || banks->isDebitAtm);
            } else {
                const auto issuers = harness.topAs<WalletPinViewController>();
                ASSERT_NE(issuers, nullptr) << list.modeName;
                EXPECT_EQ(issuers->isWallet, list.wallet);
                EXPECT_EQ(issuers->isDebitAtm, list.debitAtm);
            }
            harness.checkout->popViewController(false);
        }

        ASSERT_TRUE(tap(Constants::UpiOption));
        EXPECT_EQ(harness.topAs<testing::StandInModeScreen>()->selectedCoupon, std::nullopt);
        harness.checkout->popViewController(false);
        ASSERT_TRUE(tap(Constants::olaOption));
        EXPECT_EQ(harness.topAs<testing::StandInModeScreen>()->selectedCoupon, (std::vector<std::int64_t> { 3, 7 }));
    }

    TEST_F(ChooserTest, SessionSwitchesReadAsBooleansWithFalseDefaults)
    {
        // Words and numbers both count as switches. In the last case "data" is a string instead of
        // an object: both switches fall back to false, yet the public key beside it is still read.
        const struct {
            const char* reply;
            bool saveCard, discount;
            std::optional<std::string> publicKey;
        } cases[] = {
            { R"({"data":{"enable_save_card":"yes","enable_discount_code":"no"}})", true, false, std::nullopt },
            { R"({"public_key":"K","data":{"enable_save_card":0,"enable_discount_code":1}})", false, true, "K" },
            { R"({"public_key":"K","data":"off"})", false, false, "K" },
        };
        for (const auto& c : cases) {
            open(c.reply, { Constants::DebitCardOption });
            ASSERT_TRUE(tap(Constants::DebitCardOption));
            const auto card = harness.topAs<testing::StandInCardView>();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->isSaveCard, c.saveCard) << c.reply;
            EXPECT_EQ(card->isDiscount, c.discount) << c.reply;
            EXPECT_EQ(card->publicKey, c.publicKey) << c.reply;
            // None of these replies has an amount for the debit card, so the screen opens with
            // zero and is not refused.
            EXPECT_EQ(card->payableAmount, 0.0) << c.reply;
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(ChooserTest, TapsThatCannotOpenAScreenOpenNothing)
    {
        open(feeReply, { Constants::DebitCardOption, "Pay Later", Constants::UpiOption });
        harness.network.setReachable(false);
        // The tile takes the tap, but without a network only the toast appears. The payable amount
        // stays 0, so a refused tap leaves no amount behind.
        EXPECT_TRUE(tap(Constants::DebitCardOption));
        EXPECT_EQ(harness.top(), chooser);
        EXPECT_EQ(ModesHarness::toastText(), stringConstants::noInternetToastMessage);
        EXPECT_EQ(chooser->payableAmount, 0);

        harness.network.setReachable(true);
        {
            // The capture lives only in this block, so it sees just the output of this one tap; a
            // mode name the chooser does not know must be ignored silently.
            platform::testing::ConsoleCapture console;
            EXPECT_TRUE(tap("Pay Later"));
            EXPECT_EQ(console.text(), "");
        }
        EXPECT_EQ(harness.top(), chooser);

        // The mode is known but its scene is gone: the chooser has to cope with getting no screen
        // and must not push anything.
        platform::Storyboard::unregisterScene(Constants::storyBoardName, "UPIView");
        EXPECT_TRUE(tap(Constants::UpiOption));
        EXPECT_EQ(harness.top(), chooser);

        // The badge strip is a second collection view on the same screen. Its taps must not be
        // taken for mode taps, and no badge may stay selected.
        ControlDriver::selectItem(*chooser->collectionBanner.lock(), IndexPath::forItem(1));
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), chooser);
        EXPECT_TRUE(chooser->collectionBanner.lock()->indexPathsForSelectedItems().empty());
    }

    TEST_F(ChooserTest, ASecondTapOpensNothingMore)
    {
        open();
        const auto path = IndexPath::forItem(1);
        // The handler is called twice directly, without running the clock in between, so the
        // second call arrives before the first push has settled.
        chooser->didSelectItemAt(grid(), path);
        chooser->didSelectItemAt(grid(), path);
        harness.time->runUntilIdle();
        // Root, chooser and one card screen; a second push would make four.
        EXPECT_EQ(harness.checkout->viewControllers().size(), 3U);
    }

    TEST_F(ChooserTest, TheTestBarShowsOnlyOnTheTestGateway)
    {
        // The comparison is exact: "Test" with a capital is treated like "live". One of the two
        // bars is hidden in every case.
        for (const std::string mode : { "test", "Test", "live" }) {
            open(feeReply, {}, mode);
            EXPECT_EQ(chooser->viewOfFailed.lock()->isHidden(), mode != "test") << mode;
            EXPECT_EQ(chooser->btnViewCancel.lock()->isHidden(), mode == "test") << mode;
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(ChooserTest, PanelShowsTheOrderTotalWithoutAFeeLine)
    {
        // An amount may arrive as text or as a number and is shown with at least one decimal and
        // no digit grouping: "250" becomes 250.0 and 150000.75 stays as it is. A reply without an
        // amount shows 0.0, not the record's own 100.50.
        const struct {
            const char* reply;
            const char* total;
        } cases[] = {
            { R"({"data":{"amount":"250","is_tdr_on_customer":true,"possible_tdr":{"upi":{"tarnwick_charge":5}}}})",
                "\u20B9250.0" },
            { R"({"data":{"amount":99.5}})", "\u20B999.5" },
            { R"({"data":{"amount":150000.75}})", "\u20B9150000.75" },
            { R"({})", "\u20B90.0" },
        };
        for (const auto& c : cases) {
            open(c.reply, { Constants::UpiOption });
            EXPECT_EQ(chooser->lblTotalAmount.lock()->text(), c.total);
            // Even the first reply, which puts a charge of 5 on the customer, leaves the fee label
            // empty and the total at 250.0 instead of 255.
            EXPECT_EQ(chooser->lblConvenienceFee.lock()->text(), "");
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(ChooserTest, ChromeIsRepaintedOnEveryAppearanceWithoutPilingUpGradients)
    {
        open();
        const auto panel = chooser->viewOfPayAmount.lock();
        // There is one countdown label, which moves to whichever screen is in front, so its
        // superview tells who holds it now.
        const auto countdown = TimeProgress::timeProgress().getTimerLabel(*chooser->view());
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->superview(), panel.get());
        // Three round trips after the first appearance make four appearances; a gradient added on
        // each one would be counted as four.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(tap(Constants::NetBankingOption));
            EXPECT_NE(countdown->superview(), panel.get());
            harness.checkout->popViewController(false);
            harness.time->runUntilIdle();
        }
        // The label has to be claimed again when the chooser reappears, because the other screen
        // had taken it.
        EXPECT_EQ(countdown->superview(), panel.get());
        EXPECT_EQ(gradientCount(*panel), 1U);
        EXPECT_EQ(gradientCount(*chooser->btnViewCancel.lock()), 1U);
        EXPECT_EQ(gradientCount(*chooser->viewOfFailed.lock()), 1U);
        // The fee label must remain last among the panel's subviews even after the countdown has
        // been put back.
        EXPECT_EQ(panel->subviews().back(), chooser->lblConvenienceFee.lock());
        EXPECT_EQ(chooser->title(), stringConstants::navigationTitle());
    }

    TEST_F(ChooserTest, CancelConfirmsThenReportsTheCancellation)
    {
        open();
        ASSERT_TRUE(ControlDriver::tap(*chooser->btnTestCancel.lock()));
        const auto alert = ScreenDriver::presentedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), stringConstants::cancelTransactionMessage);
        EXPECT_EQ(alert->message(), "");
        // Declining closes the question without a report, and the button must be able to ask again
        // afterwards.
        ASSERT_TRUE(ScreenDriver::tapAlertAction("Cancel"));
        EXPECT_TRUE(callback->reports.empty());

        ASSERT_TRUE(ControlDriver::tap(*chooser->btnTestCancel.lock()));
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        ASSERT_EQ(callback->reports.size(), 1U);
        // The payload is compared as text, so the space after the colon is part of what the
        // callback receives.
        EXPECT_EQ(callback->reports[0].data, R"({"Error": "user canceled"})");
        EXPECT_EQ(callback->reports[0].status, S::TXN_USERCANCELLED_CODE);
    }

    TEST_F(ChooserTest, TheFailureButtonReportsUserFailedAfterConfirmation)
    {
        open();
        ASSERT_TRUE(ControlDriver::tap(*chooser->btnTestFailed.lock()));
        const auto alert = ScreenDriver::presentedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), stringConstants::failedTransactionMessage);
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].data, R"({"Error": "user failed"})");
        // The failure button has its own status code, distinct in name and payload from the
        // cancellation.
        EXPECT_EQ(callback->reports[0].status, S::TXN_USER_FAILED_CODE);
    }

    TEST_F(ChooserTest, WithReasonsEnabledCancelOpensTheReasonScreen)
    {
        // The list of reasons is itself JSON text inside a JSON string, hence the escaped quotes.
        open(R"({"data":{"is_cancellation_reason_enabled":true,"cancellation_reasons":"[\"Too slow\"]"}})");
        // Called without a sender, so the handler must not depend on one.
        chooser->btnBackNav(nullptr);
        // The reason screen may be presented by the chooser or by its navigation controller;
        // either is accepted.
        const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(chooser->presentedViewController()
                ? chooser->presentedViewController()
                : harness.checkout->presentedViewController());
        ASSERT_NE(reasons, nullptr);
        EXPECT_EQ(reasons->payment, payment);
        EXPECT_EQ(reasons->kovCallBack, callback);
        EXPECT_EQ(reasons->modalPresentationStyle(), platform::ModalPresentationStyle::overFullScreen);
        // The reason screen replaces the cancel question, and it is presented over the chooser
        // instead of being pushed, so the stack is unchanged.
        EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr);
        EXPECT_EQ(harness.top(), chooser);
    }

    TEST_F(ChooserTest, LeavingByTheWindowAsksTheCancelQuestionAndAnswersWhoAsked)
    {
        open();
        const auto asking = std::make_shared<RecordingCallBack>();
        // The answer goes to the callback passed in here; the chooser's own kovCallBack must hear
        // nothing, or one cancellation would be reported twice.
        EXPECT_TRUE(chooser->askToLeave(asking));
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        ASSERT_EQ(asking->reports.size(), 1U);
        EXPECT_EQ(asking->reports[0].data, R"({"Error": "user canceled"})");
        EXPECT_EQ(asking->reports[0].status, S::TXN_USERCANCELLED_CODE);
        EXPECT_TRUE(callback->reports.empty());
    }

    TEST_F(ChooserTest, BackPathsFollowTheCouponFlag)
    {
        // Only an explicit false makes tarnBack ask the cancel question; a missing flag counts as
        // true and pops the screen.
        const struct {
            const char* reply;
            bool pops;
        } cases[] = {
            { R"({"coupon_status":true})", true },
            { R"({})", true },
            { R"({"coupon_status":false})", false },
        };
        for (const auto& c : cases) {
            open(c.reply);
            chooser->tarnBack(nullptr);
            EXPECT_EQ(harness.top() != chooser, c.pops) << c.reply;
            EXPECT_EQ(ScreenDriver::presentedAlert() != nullptr, !c.pops) << c.reply;
            // The open question is dismissed first, so that it cannot be mistaken for one raised
            // by the next case.
            if (!c.pops)
                ScreenDriver::tapAlertAction("Cancel");
            harness.checkout->popToRootViewController(false);
        }
        open(R"({"coupon_status":true})");
        // The other back handler ignores the flag: with the same true that made tarnBack pop, it
        // stays on the chooser and asks.
        chooser->btnBackNav(nullptr);
        EXPECT_EQ(harness.top(), chooser);
        EXPECT_NE(ScreenDriver::presentedAlert(), nullptr);
    }

} // namespace
} // namespace tarnwick
