/*
 * Checks the chrome that payment screens share, through a bare subclass pushed onto the harness's
 * navigation stack. The tests open a screen with its payment record, callback, amount and mode
 * already set, then read its labels and layers or tap its controls. The two refresh kinds differ
 * in when the amount panel is built: on appearances, or when the screen asks for it. The countdown
 * label comes from the shared TimeProgress object, so the tests also check which view holds it.
 */
#include "checkout/modes/BadgedPaymentScreen.h"

#include "ModesTestSupport.h"
#include "checkout/host/Color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/session/FeedbackViewController.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/dispatch/Timer.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationItem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::ModesHarness;
    using testing::RecordingCallBack;
    using Refresh = BadgedPaymentScreen::Refresh;

    // A payment screen of the saved-card, UPI and wallet kind with no content of its own.
    class ProbeScreen : public BadgedPaymentScreen {
    public:
        explicit ProbeScreen(Refresh refresh)
            : BadgedPaymentScreen(refresh)
            , buildsOnLoad(refresh == Refresh::OnRequest)
        {
        }
        void loadView() override
        {
            BadgedPaymentScreen::loadView();
            loadPayChrome();
        }
        void viewDidLoad() override
        {
            BadgedPaymentScreen::viewDidLoad();
            setNavigationGradient();
            // Appearances do not build an OnRequest screen, so without this call its panel and bar
            // would have no gradient and the count of 1 expected below would fail.
            if (buildsOnLoad)
                createGradientLayer();
        }
        void viewDidLayoutSubviews() override { content = layoutPayChrome(); }
        void btnPayAction(const void*) override { ++pays; }
        std::shared_ptr<PaymentCallBack> reportingCallback() const override
        {
            return ownCallback ? ownCallback : BadgedPaymentScreen::reportingCallback();
        }

        const bool buildsOnLoad;
        int pays = 0;
        std::shared_ptr<PaymentCallBack> ownCallback;
        platform::Rect content;
    };

    // Counts the gradients directly on the view's layer; the cast leaves out layers of other
    // kinds. A result of 2 would mean that a rebuild stacked a new gradient on the old one.
    std::size_t gradientCount(const platform::View& view)
    {
        const auto layers = view.layer().sublayers();
        return static_cast<std::size_t>(std::count_if(layers.begin(), layers.end(), [](const auto& layer) {
            return std::dynamic_pointer_cast<platform::GradientLayer>(layer) != nullptr;
        }));
    }

    class BadgedPaymentScreenTest : public ::testing::Test {
    protected:
        // Opens a screen ready for checks. The inputs are assigned before the push, so they are in
        // place when the screen loads and appears, and the layout pass comes after it, so frames
        // and content can be compared. An amount of nullopt stands for a payment with no payable
        // amount.
        std::shared_ptr<ProbeScreen> open(Refresh refresh, const std::string& reply = "{}",
            std::optional<double> amount = 110, const std::string& mode = "creditcard")
        {
            auto screen = std::make_shared<ProbeScreen>(refresh);
            screen->payment = ModesHarness::payment(reply);
            screen->paymentCallback = callback;
            screen->payableAmount = amount;
            screen->paymentMode = mode;
            harness.push(screen);
            ScreenDriver::layout(*screen);
            return screen;
        }
        // Another screen over `screen`, then back to it.
        void coverAndReveal()
        {
            harness.push(std::make_shared<platform::ViewController>());
            harness.checkout->popViewController(false);
            harness.time->runUntilIdle();
        }
        static std::string text(const std::weak_ptr<platform::Label>& label) { return label.lock()->text().value_or(""); }

        ModesHarness harness;
        std::shared_ptr<RecordingCallBack> callback = std::make_shared<RecordingCallBack>();
    };

    TEST_F(BadgedPaymentScreenTest, PanelShowsTheTotalTheModesFeeAndTheCountdownAboveTheGradient)
    {
        const std::string reply = R"({"data":{"is_tdr_on_customer":true,"possible_tdr":{
            "creditcard":{"tarnwick_charge":10},"upi":{"tarnwick_charge":"12.5"},"ola":{"tarnwick_charge":"x"}}}})";
        // The fee is looked up by payment mode: the number 10 gives 10.0 and the text "12.5" gives
        // 12.5, while the unreadable "x" and the absent emi entry both give 0.0. A zero fee is
        // still shown.
        const struct {
            std::string mode;
            std::string fee;
        } cases[] = { { "creditcard", "\u20B910.0(Convenience fee)" }, { "upi", "\u20B912.5(Convenience fee)" },
            { "ola", "\u20B90.0(Convenience fee)" }, { "emi", "\u20B90.0(Convenience fee)" } };
        for (const auto& c : cases) {
            const auto screen = open(Refresh::EveryAppearance, reply, 110, c.mode);
            EXPECT_EQ(text(screen->lblConvenienceFee), c.fee) << c.mode;
            EXPECT_FALSE(screen->lblConvenienceFee.lock()->isHidden());
            EXPECT_EQ(text(screen->lblTotalAmount), "\u20B9110.0");
            EXPECT_EQ(screen->title(), stringConstants::navigationTitle());
            harness.checkout->popToRootViewController(false);
        }

        const auto screen = open(Refresh::EveryAppearance, reply);
        const auto panel = screen->viewOfPayAmount.lock();
        const auto countdown = TimeProgress::timeProgress().getTimerLabel(*screen->view());
        const auto& views = panel->subviews();
        // Guards the end() - 4 below, which would step before the start of a shorter list.
        ASSERT_GE(views.size(), 4U);
        // Later subviews lie in front of earlier ones, so these four being last, in this order,
        // puts the countdown and the labels over the rest of the panel.
        EXPECT_EQ(std::vector(views.end() - 4, views.end()),
            (std::vector<std::shared_ptr<platform::View>> { countdown, screen->lblTotalAmount.lock(),
                screen->lblPayableAmount.lock(), screen->lblConvenienceFee.lock() }));
        const auto& bar = screen->viewOfBtnCancel.lock()->subviews();
        EXPECT_EQ(std::vector(bar.end() - 3, bar.end()),
            (std::vector<std::shared_ptr<platform::View>> { screen->btnCancel.lock(), screen->btnPay.lock(),
                screen->lblLine.lock() }));
        EXPECT_EQ(screen->viewOfBtnCancel.lock()->backgroundColor(), Color::buttonEndColor);
    }

    TEST_F(BadgedPaymentScreenTest, NoPayableAmountLeavesTheTotalEmptyAndNoFeeForTheMerchant)
    {
        // The record names a fee of 10 for this mode, but is_tdr_on_customer is false, so the
        // customer sees no fee text and the computed charge is 0.
        const auto screen = open(Refresh::EveryAppearance,
            R"({"data":{"is_tdr_on_customer":false,"possible_tdr":{"creditcard":{"tarnwick_charge":10}}}})", std::nullopt);
        // Plants a stale total first: an empty label afterwards then proves that the rebuild
        // cleared it and did not just leave it alone.
        screen->lblTotalAmount.lock()->setText("\u20B999.0");
        screen->createGradientLayer();
        EXPECT_EQ(text(screen->lblTotalAmount), "");
        EXPECT_EQ(text(screen->lblConvenienceFee), "");
        EXPECT_EQ(screen->getConvenienceChargeAmount("creditcard"), 0);
    }

    TEST_F(BadgedPaymentScreenTest, AppearancesRebuildOrOnlyTakeTheCountdownBack)
    {
        for (const Refresh refresh : { Refresh::EveryAppearance, Refresh::OnRequest }) {
            const bool rebuilds = refresh == Refresh::EveryAppearance;
            const auto screen = open(refresh);
            // Both texts are markers. A rebuild would set the total to 110.0 from the amount, so
            // finding 90.0 later means that none took place; the caption is expected to survive
            // either way.
            screen->lblTotalAmount.lock()->setText("\u20B990.0");
            screen->lblPayableAmount.lock()->setText("Transaction Amount");
            // Two rounds, so that a gradient added per appearance would show up as a count above
            // 1.
            coverAndReveal();
            coverAndReveal();
            const auto panel = screen->viewOfPayAmount.lock();
            const auto countdown = TimeProgress::timeProgress().getTimerLabel(*screen->view());
            EXPECT_EQ(countdown->superview(), panel.get());
            EXPECT_EQ(text(screen->lblTotalAmount), rebuilds ? "\u20B9110.0" : "\u20B990.0");
            EXPECT_EQ(text(screen->lblPayableAmount), "Transaction Amount");
            EXPECT_EQ(gradientCount(*panel), 1U);
            EXPECT_EQ(gradientCount(*screen->viewOfBtnCancel.lock()), 1U);
            const auto notice = TimeProgress::timeProgress().getNoInternetLabel(*screen->view());
            // The no-internet notice joins the screen's view only when the appearance rebuilds,
            // and then as the last subview, in front of the others.
            EXPECT_EQ(notice->superview() == screen->view().get(), rebuilds);
            if (rebuilds) {
                EXPECT_EQ(screen->view()->subviews().back(), notice);
            }
            // An explicit call refreshes the total for both kinds, turning the 90.0 of an
            // OnRequest screen into 110.0, and replaces the gradient instead of adding a second.
            screen->createGradientLayer();
            EXPECT_EQ(text(screen->lblTotalAmount), "\u20B9110.0");
            EXPECT_EQ(gradientCount(*panel), 1U);
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(BadgedPaymentScreenTest, PayAndCancelSendTheirActionsAndCancelReportsToTheScreensCallback)
    {
        // With the reason flag at 0, Cancel asks through a plain alert; the second half of the
        // test uses "yes" to get the reason screen.
        const auto screen = open(Refresh::EveryAppearance, R"({"data":{"is_cancellation_reason_enabled":0}})");
        EXPECT_EQ(screen->btnPay.lock()->actions(screen.get(), platform::ControlEvent::touchUpInside),
            std::vector<std::string> { "btnPay:" });
        EXPECT_EQ(screen->btnCancel.lock()->actions(screen.get(), platform::ControlEvent::touchUpInside),
            std::vector<std::string> { "btnCancel:" });
        ASSERT_TRUE(ControlDriver::tap(*screen->btnPay.lock()));
        EXPECT_EQ(screen->pays, 1);

        // Declining in the alert must leave no trace: no report, and the screen still on top. The
        // same button then has to work a second time.
        ASSERT_TRUE(ControlDriver::tap(*screen->btnCancel.lock()));
        ASSERT_TRUE(ScreenDriver::tapAlertAction("Cancel"));
        EXPECT_TRUE(callback->reports.empty());
        EXPECT_EQ(harness.top(), screen);
        ASSERT_TRUE(ControlDriver::tap(*screen->btnCancel.lock()));
        const auto alert = ScreenDriver::presentedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), "Do you really want to cancel the transaction?");
        EXPECT_EQ(alert->message(), "");
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].data, R"({"Error": "user canceled"})");
        EXPECT_EQ(callback->reports[0].status, StaticDataModel::TXN_USERCANCELLED_CODE);
        EXPECT_EQ(harness.top(), screen);

        // A second callback tells the two sources apart: the reason screen must receive the one
        // from reportingCallback, not the paymentCallback that open has set.
        const auto own = std::make_shared<RecordingCallBack>();
        const auto named = open(Refresh::OnRequest, R"({"data":{"is_cancellation_reason_enabled":"yes"}})");
        named->ownCallback = own;
        ASSERT_TRUE(ControlDriver::tap(*named->btnCancel.lock()));
        const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(ScreenDriver::visibleViewController());
        ASSERT_NE(reasons, nullptr);
        EXPECT_EQ(reasons->kovCallBack, own);
        EXPECT_EQ(reasons->payment, named->payment);
        EXPECT_EQ(reasons->modalPresentationStyle(), platform::ModalPresentationStyle::overFullScreen);
    }

    TEST_F(BadgedPaymentScreenTest, BothBackActionsReturnToTheChooserWithoutAReport)
    {
        // Taken before any screen opens, so that the end of the test can check that going back
        // left this same timer running.
        const auto timer = TimeProgress::timeProgress().timer;
        ASSERT_NE(timer, nullptr);
        auto screen = open(Refresh::EveryAppearance);
        const auto back = screen->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(back && back->customView());
        ASSERT_TRUE(ControlDriver::tapRecognizer(*back->customView()));
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), harness.root);

        screen = open(Refresh::OnRequest);
        screen->tarnBack(nullptr);
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), harness.root);
        EXPECT_TRUE(callback->reports.empty());
        EXPECT_TRUE(timer->isValid());
        screen->btnBackNav(nullptr);
        EXPECT_EQ(harness.top(), harness.root);
    }

    TEST_F(BadgedPaymentScreenTest, TheBadgeStripShowsTheFourBadgesInOrderAndNothingElse)
    {
        const auto screen = open(Refresh::EveryAppearance);
        auto& strip = *screen->collectionBanner.lock();
        ASSERT_EQ(strip.numberOfItems(0), 4);
        // Asks the screen itself for each cell and compares it with the entry at the same index of
        // arrayOfbannerList, which fixes the order as well as the set.
        for (int item = 0; item < 4; ++item) {
            const auto badge = std::dynamic_pointer_cast<CollectionBanner>(
                screen->cellForItemAt(strip, platform::IndexPath::forItem(item)));
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->imgView.lock()->image(),
                platform::Image::named(Constants::arrayOfbannerList[static_cast<std::size_t>(item)]));
        }
        EXPECT_EQ(screen->sizeForItemAt(strip, platform::IndexPath::forItem(0)), SecurityBadgeStrip::badgeSize());
        // The strip has its own band: it starts no higher than the bottom of the amount panel and
        // ends no lower than the top of the content area.
        EXPECT_LE(strip.frame().maxY(), screen->content.minY());
        EXPECT_GE(strip.frame().minY(), screen->viewOfPayAmount.lock()->frame().maxY());

        // For a collection view that is not its strip, the base answers with no items and a zero
        // size, so a subclass with a grid of its own has to answer for that grid.
        platform::CollectionView other;
        EXPECT_EQ(screen->numberOfItemsInSection(other, 0), 0);
        EXPECT_EQ(screen->sizeForItemAt(other, platform::IndexPath::forItem(0)), platform::Size {});
        ASSERT_TRUE(ControlDriver::selectItem(strip, platform::IndexPath::forItem(1)));
        EXPECT_EQ(harness.top(), screen);
        EXPECT_EQ(screen->pays, 0);
    }

} // namespace
} // namespace tarnwick
