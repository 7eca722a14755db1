/*
 * Opens the card entry screen on its debit, credit and EMI roads with chosen session fields and
 * amount, then reads its labels, its visibility and the navigation stack. Screens pushed through
 * one harness share a stack and a countdown label, so opening a second screen covers the first and
 * a pop uncovers it. Tests that check the top of the stack let the harness clock run until idle
 * first. Cancellation results arrive in a recording callback that a test hands to the screen as it
 * opens.
 */
#include "CardTestSupport.h"
#include "checkout/card/AppliedDiscountPanel.h"
#include "checkout/card/EMIPlanViewController.h"
#include "checkout/host/Color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/session/FeedbackViewController.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::CardHarness;
    using testing::CardRoad;
    using testing::RecordingCallBack;

    class CardViewTest : public ::testing::Test {
    protected:
        // Keeps an unset text apart from an empty one by returning the optional as it is. The
        // label is dereferenced without a check, so the screen that owns it must still be alive.
        static std::optional<std::string> text(const std::weak_ptr<platform::Label>& label) { return label.lock()->text(); }

        CardHarness harness;
        std::shared_ptr<RecordingCallBack> callback = std::make_shared<RecordingCallBack>();
    };

    TEST_F(CardViewTest, EachRoadHasItsHeadingAndTheEMIRoadItsChangePlanButton)
    {
        // Credit and EMI share a heading, so the change-plan button is what tells their two
        // screens apart here.
        const struct {
            CardRoad road;
            const char* heading;
            bool changePlan;
        } roads[] = {
            { CardRoad::debit, "Debit Card Details", false },
            { CardRoad::credit, "Credit Card Details", false },
            { CardRoad::emi, "Credit Card Details", true },
        };
        for (const auto& r : roads) {
            const auto card = harness.open(r.road);
            EXPECT_EQ(text(card->pageHeading), r.heading);
            EXPECT_EQ(card->btnChangePlanButton.lock()->isHidden(), !r.changePlan) << r.heading;
            EXPECT_EQ(card->btnChangePlanButton.lock()->titleColor(platform::ControlState::normal), Color::endColor);
            EXPECT_EQ(card->title(), stringConstants::navigationTitle());
        }
    }

    TEST_F(CardViewTest, AmountsShowAsTheChromeAndTheTotalLineHaveThem)
    {
        // The fee is found under creditcard, the mode of this road. It stands beside the total and
        // is not added: with 1500 and a charge of 10 both totals read 1500.0, not 1510.0.
        const auto card = harness.open(CardRoad::credit,
            R"("is_tdr_on_customer":true,"possible_tdr":{"creditcard":{"tarnwick_charge":10}})", 1500);
        EXPECT_EQ(text(card->lblPayableAmount), "Payable Amount");
        EXPECT_EQ(text(card->lblTotalAmount), "\u20B91500.0");
        EXPECT_EQ(text(card->lblConvenienceFee), "\u20B910.0(Convenience fee)");
        EXPECT_FALSE(card->lblConvenienceFee.lock()->isHidden());
        EXPECT_EQ(text(card->viewofVoucher.lock()->lblTotalPayment), "\u20B91500.0");
        const auto plain = harness.open(CardRoad::debit, "", 1499.5);
        EXPECT_EQ(text(plain->lblConvenienceFee), "");
        EXPECT_EQ(text(plain->lblTotalAmount), "\u20B91499.5");
        // Without an amount the panel reads 0 and the total line the rupee sign alone.
        const auto none = harness.open(CardRoad::debit, "", std::nullopt);
        EXPECT_EQ(text(none->lblTotalAmount), "\u20B90.0");
        EXPECT_EQ(text(none->viewofVoucher.lock()->lblTotalPayment), "\u20B9");
    }

    // One countdown label serves the screens in turn. A view has a single parent, so the screen
    // that appears takes the label from the one before and has to take it back when it is
    // uncovered.
    TEST_F(CardViewTest, TheCountdownComesBackOnEveryAppearance)
    {
        const auto card = harness.open(CardRoad::credit);
        const auto countdown = TimeProgress::timeProgress().getTimerLabel(*card->view());
        EXPECT_EQ(countdown->superview(), card->viewOfPayAmount.lock().get());
        const auto second = harness.open(CardRoad::debit);
        EXPECT_EQ(countdown->superview(), second->viewOfPayAmount.lock().get());
        harness.base.checkout->popViewController(false);
        harness.base.time->runUntilIdle();
        EXPECT_EQ(countdown->superview(), card->viewOfPayAmount.lock().get());
        // The label is 60 wide and starts 65 before the right edge, which leaves 5 free: on a view
        // 375 wide it runs from 310 to 370.
        EXPECT_EQ(countdown->frame(), platform::Rect(card->view()->frame().width() - 65, 17, 60, 30));
    }

    TEST_F(CardViewTest, TheVoucherAreaFollowsTheDiscountSwitchOnEveryLayoutPass)
    {
        const auto card = harness.open(CardRoad::credit, R"("enable_discount_code":true)");
        const auto voucher = card->viewofVoucher.lock();
        EXPECT_FALSE(voucher->isHidden());
        // Hidden by hand first, so that the layout pass has to be what shows it again.
        voucher->setHidden(true);
        ScreenDriver::layout(*card);
        EXPECT_FALSE(voucher->isHidden());
        card->updateDiscountValues(*platform::Json::parse(R"({"discount_code":"X"})"));
        ScreenDriver::layout(*card);
        EXPECT_FALSE(voucher->viewOfAppliedVoucher.lock()->isHidden());
        EXPECT_FALSE(card->isFirstLoad);

        const auto off = harness.open(CardRoad::credit);
        EXPECT_TRUE(off->viewofVoucher.lock()->isHidden());
    }

    TEST_F(CardViewTest, CancelClosesTheListsThenAsksOrOpensTheReasons)
    {
        const auto card = harness.open(CardRoad::debit, R"("is_cancellation_reason_enabled":false)", 100, callback);
        // Opens the month list so that the hidden check after the tap on Cancel has something to
        // prove.
        ControlDriver::tap(*card->monthListButton.lock());
        ASSERT_TRUE(ControlDriver::tap(*card->cancelButton.lock()));
        EXPECT_TRUE(card->tblMonthList.lock()->isHidden());
        // Answering the question with Cancel keeps the checkout going: no report is made, and the
        // closed list stays closed.
        ASSERT_TRUE(ScreenDriver::tapAlertAction("Cancel"));
        EXPECT_TRUE(callback->reports.empty());
        EXPECT_TRUE(card->tblMonthList.lock()->isHidden());
        // Cancel can be asked again after a refusal. OK then makes exactly one report, and the
        // ASSERT on the count guards the reads of reports[0].
        ASSERT_TRUE(ControlDriver::tap(*card->cancelButton.lock()));
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].data, R"({"Error": "user canceled"})");
        EXPECT_EQ(callback->reports[0].status, StaticDataModel::TXN_USERCANCELLED_CODE);

        // With reasons enabled the tap opens the reasons screen and reports nothing yet. The same
        // callback served the first half, so its count stays at 1 rather than 0.
        const auto withReasons = harness.open(CardRoad::credit, R"("is_cancellation_reason_enabled":true)", 100, callback);
        ASSERT_TRUE(ControlDriver::tap(*withReasons->cancelButton.lock()));
        const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(ScreenDriver::visibleViewController());
        ASSERT_TRUE(reasons);
        EXPECT_EQ(reasons->kovCallBack, callback);
        EXPECT_EQ(callback->reports.size(), 1U);
    }

    // Leaving by either way is not a cancellation, so both screens get the callback and it has to
    // stay empty to the end.
    TEST_F(CardViewTest, BackPopsWithAnimationAndChangePlanAtOnceWithoutAReport)
    {
        const auto emi = harness.open(CardRoad::emi, "", 100, callback);
        ASSERT_TRUE(ControlDriver::tap(*emi->btnChangePlanButton.lock()));
        harness.base.time->runUntilIdle();
        EXPECT_EQ(harness.base.top(), harness.base.root);
        const auto card = harness.open(CardRoad::credit, "", 100, callback);
        card->btnBackNav(nullptr);
        harness.base.time->runUntilIdle();
        EXPECT_EQ(harness.base.top(), harness.base.root);
        EXPECT_TRUE(callback->reports.empty());
    }

    TEST_F(CardViewTest, TheBadgeStripShowsFourBadgesAcrossTheScreen)
    {
        const auto card = harness.open(CardRoad::credit);
        // The temporary pointer from lock is gone after this line; the reference stays valid
        // because card keeps the view tree alive.
        auto& strip = *card->collectionBanner.lock();
        ASSERT_EQ(strip.numberOfItems(0), 4);
        const double width = platform::Screen::main().bounds().width();
        // Four items and a remainder of 30 fill the width: on a screen 375 wide each is (375 - 30)
        // / 4 = 86.25 wide and 60 high.
        EXPECT_EQ(strip.delegate()->sizeForItemAt(strip, IndexPath::forItem(0)), (platform::Size { (width - 30) / 4, 60 }));
    }

    // The chooser's card tiles and the EMI road open real screens.
    TEST_F(CardViewTest, TheChooserAndTheEMIBankListOpenTheRealScreens)
    {
        const std::string reply = CardHarness::reply(R"("enable_save_card":true,"enable_discount_code":true,"amount":500)");
        const auto record = testing::ModesHarness::payment(reply);
        // The order here is the order of the tiles: 0 is debit and 1 is credit, as the loop
        // expects. The EMI option comes third and is not tapped; its road is taken through the
        // bank list instead.
        record->payment_options = { Constants::DebitCardOption, Constants::CreditCardOption, Constants::EmaiOption };
        const auto chooser = std::dynamic_pointer_cast<PaymentOptionsView>(
            Constants::getStoryboardInstance()->instantiateViewController("PaymentOptionsView"));
        chooser->payment = record;
        harness.base.push(chooser);
        for (int tile = 0; tile < 2; ++tile) {
            // Laid out on each turn, because the chooser was covered by a card screen in between
            // and its tiles are tapped by position.
            ScreenDriver::layout(*chooser);
            ASSERT_TRUE(ControlDriver::selectItem(*chooser->collectionMenu.lock(), IndexPath::forItem(tile)));
            harness.base.time->runUntilIdle();
            const auto card = harness.base.topAs<CardView>();
            ASSERT_TRUE(card) << tile;
            EXPECT_EQ(card->isDebit, tile == 0);
            EXPECT_EQ(card->paymentMode, tile == 0 ? "debitcard" : "creditcard");
            EXPECT_EQ(card->publicKey, CardHarness::keys().publicKeyBase64());
            EXPECT_TRUE(card->isDiscount);
            harness.base.checkout->popViewController(false);
            harness.base.time->runUntilIdle();
        }
        const auto banks = std::dynamic_pointer_cast<ListOptionsView>(
            Constants::getStoryboardInstance()->instantiateViewController("ListOptionsView"));
        banks->payment = record;
        banks->isEMI = true;
        banks->paymentMode = "emi";
        // Registered before the push, so a request the screen makes while coming up finds its
        // answer. The bank has no plans, which is enough: what counts is that its object reaches
        // the plan screen, known by its bank_code.
        harness.base.network.http().respond("/webservice/getEMIOptions",
            platform::HttpResponse::answer(200, R"({"status":true,"data":[{"display_name":"Harbour","bank_code":"HBCC","emis":[]}]})"));
        harness.base.push(banks);
        ScreenDriver::layout(*banks);
        ASSERT_TRUE(ControlDriver::selectItem(*banks->collectionMenu.lock(), IndexPath::forItem(0)));
        harness.base.time->runUntilIdle();
        const auto plans = harness.base.topAs<EMIPlanViewController>();
        ASSERT_TRUE(plans);
        EXPECT_EQ((*plans->emiBankObj)["bank_code"], platform::Json("HBCC"));
    }

} // namespace
} // namespace tarnwick
