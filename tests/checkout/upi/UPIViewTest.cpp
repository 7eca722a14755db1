#include "../modes/ModesTestSupport.h"
#include "checkout/kit/TextField.h"
#include "checkout/upi/OlaView.h"
#include "checkout/upi/UPIPaymentView.h"
#include "checkout/upi/UPIScenes.h"
#include "checkout/upi/UPIView.h"
#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::testing::ControlDriver;
    using testing::ModesHarness;

    // A collect screen that records what it was given and sends nothing.
    class StandInCollect : public UPIPaymentView {
    public:
        // The base version is deliberately not called, so nothing it does on load happens here.
        void viewDidLoad() override { }
    };

    class UPIViewTest : public ::testing::Test {
    protected:
        UPIViewTest()
        {
            UPIScenes::registerScenes();
            ModesHarness::registerStandIn<StandInCollect>(UPIPaymentView::sceneIdentifier);
            // Filled in before the push, so the values are already there when the screen comes up.
            screen->payment = ModesHarness::payment("{}");
            screen->paymentCallback = callback;
            screen->payableAmount = 250;
            screen->paymentMode = "upi";
            harness.push(screen);
            ControlDriver::layout(*screen->view());
        }
        ~UPIViewTest() override { UPIScenes::registerScenes(); }

        // Sets the text directly, presses Pay and lets queued work finish, then returns the error
        // line. A label with no text and one with empty text both come back as an empty string,
        // meaning no error.
        std::string pay(const std::string& address)
        {
            auto& field = *screen->txtUPIAdd.lock();
            field.setText(address);
            screen->btnPayAction(nullptr);
            harness.time->runUntilIdle();
            return screen->lblErrorText->text().value_or("");
        }
        std::shared_ptr<StandInCollect> collect() const
        {
            return std::dynamic_pointer_cast<StandInCollect>(harness.checkout->presentedViewController());
        }

        // Members are built in this order and destroyed in reverse, so the harness exists before
        // the screen is made and outlives the fixture's hold on it.
        ModesHarness harness;
        std::shared_ptr<testing::RecordingCallBack> callback = std::make_shared<testing::RecordingCallBack>();
        std::shared_ptr<UPIView> screen = std::make_shared<UPIView>();
    };

    TEST_F(UPIViewTest, PayChecksOnlyForAnAtWithSomethingOnBothSides)
    {
        // A single space gets the second message, not the first, which pins that the empty check
        // does not trim. The last four rows expect the same message in a row on one screen, which
        // is what tests the repeated announcement.
        const struct {
            std::string address;
            std::string error;
        } rows[] = {
            { "", "Please enter UPI address" },
            { "asha.upi", "Please enter valid UPI address" },
            { "@upi", "Please enter valid UPI address" },
            { "asha@", "Please enter valid UPI address" },
            { " ", "Please enter valid UPI address" },
        };
        for (const auto& row : rows) {
            // A new recorder for each row keeps earlier announcements out, so the one-element
            // lists below also fail if a message is spoken twice.
            platform::testing::AccessibilityEvents events;
            EXPECT_EQ(pay(row.address), row.error) << row.address;
            EXPECT_EQ(collect(), nullptr) << row.address;
            EXPECT_EQ(events.alerts(), std::vector<std::string> { row.error }) << row.address << ": announced, also when repeated";
            // A reader on Linux speaks a notification as it comes into view, as the card form's lines do.
            EXPECT_EQ(events.named(QAccessible::ObjectShow, QAccessible::Notification), std::vector<std::string> { row.error })
                << row.address;
        }
    }

    TEST_F(UPIViewTest, AnAcceptedAddressGoesToTheCollectScreenAsTyped)
    {
        // Both the outer spaces and the second at sign are accepted, since there is text on either
        // side.
        EXPECT_EQ(pay(" asha@@upi "), "");
        const auto shown = collect();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->upiAdd, " asha@@upi ");
        EXPECT_EQ(shown->payment, screen->payment);
        EXPECT_EQ(shown->paymentCallback, callback);
        EXPECT_EQ(shown->payableAmount, 250);
        EXPECT_EQ(shown->paymentMode, "upi");
        EXPECT_EQ(shown->modalPresentationStyle(), platform::ModalPresentationStyle::overFullScreen);
    }

    TEST_F(UPIViewTest, AnEditClearsTheErrorAndTheAddressCanOnlyBeTyped)
    {
        EXPECT_EQ(pay("asha"), "Please enter valid UPI address");
        auto& field = *screen->txtUPIAdd.lock();
        // Adding an at sign to "asha" still leaves one side empty, so the error goes because of
        // the edit itself, not because the address became valid.
        ControlDriver::type(field, "@");
        EXPECT_EQ(screen->lblErrorText->text().value_or(""), "");
        EXPECT_EQ(field.notAllowedActions(), (std::vector<ResponderStandardEditActions> { ResponderStandardEditActions::copy,
                                                 ResponderStandardEditActions::cut, ResponderStandardEditActions::paste }));
    }

    // Whatever has the keyboard is something the customer sees on `screen`.
    bool focusShows(const platform::View& screen)
    {
        const auto focused = platform::testing::InputDriver::focusedView();
        if (!focused || !focused->isDescendant(&screen))
            return false;
        // Walks up to the root because a view that is not hidden itself still cannot be seen
        // inside a hidden parent.
        for (const platform::View* view = focused.get(); view; view = view->superview()) {
            if (view->isHidden() || !view->widget() || !view->widget()->isVisible())
                return false;
        }
        return true;
    }

    // The name of what a screen reader was last told has the focus.
    std::string lastFocusTold(const platform::testing::AccessibilityEvents& events)
    {
        // Stays as it is when no focus event was heard, which keeps that case apart from a focused
        // view with an empty name.
        std::string name = "<none>";
        for (const auto& heard : events.heard()) {
            if (heard.type == QAccessible::Focus)
                name = heard.name;
        }
        return name;
    }

    // Cancel waits for the gateway's answer, and a refused address closes the screen with nothing to press.
    TEST_F(UPIViewTest, WhileTheCollectRequestIsSentTheKeyboardRestsOnTheCollectScreen)
    {
        // The holder is the name last announced after the reply: Cancel once the request is
        // accepted, the screen itself when the address is refused.
        const struct {
            const char* name;
            platform::HttpResponse reply;
            std::string holder;
        } rows[] = {
            { "accepted", platform::HttpResponse::answer(200, R"({"status":true,"message":"Approve the request"})"), "Cancel" },
            { "refused address", platform::HttpResponse::answer(200, R"({"status":"True","error":"Invalid VPA"})"),
                "UPI payment" },
        };
        UPIScenes::registerScenes();
        // Active, as a person's window is, so that the keyboard has a place in it.
        platform::Window::containing(*screen->view())->widget()->activateWindow();
        // Lets the window activation take effect before focus is requested.
        QCoreApplication::processEvents();
        // Hides the fixture's pay method within this test; the button is kept to compare with the
        // focused view at the end.
        const auto pay = screen->btnPay.lock();
        for (const auto& row : rows) {
            ASSERT_TRUE(pay->takeKeyboardFocus());
            screen->txtUPIAdd.lock()->setText("asha@upi");
            // Created after Pay takes the focus, so that event is not recorded and only what
            // follows the press counts.
            platform::testing::AccessibilityEvents events;
            ASSERT_TRUE(pay->accessibilityActivate()) << row.name;
            // Brings up the collect screen but leaves its request unanswered until the reply is
            // given below.
            harness.time->runUntilIdle();
            const auto shown = std::dynamic_pointer_cast<UPIPaymentView>(harness.checkout->presentedViewController());
            ASSERT_TRUE(shown) << row.name;
            EXPECT_TRUE(focusShows(*shown->view())) << row.name << ": while the request is out";
            EXPECT_EQ(lastFocusTold(events), "UPI payment") << row.name << ": the screen itself, not Pay under it";

            ASSERT_TRUE(harness.network.http().answer(row.reply, "/webservice/submitInitiatePayment")) << row.name;
            harness.time->runUntilIdle();
            EXPECT_TRUE(focusShows(*shown->view())) << row.name << ": once the gateway answered";
            EXPECT_EQ(lastFocusTold(events), row.holder) << row.name;
            harness.checkout->dismiss(false);
            // The clock is not run after the dismissal, so focus has to be back on Pay by the time
            // dismiss returns.
            EXPECT_EQ(platform::testing::InputDriver::focusedView(), pay) << row.name << ": back where it was";
        }
    }

    // The customer approves a collect request or pays the wallet only after seeing the amount.
    TEST(BadgedScreenLayoutTest, TheAmountPanelShowsBelowTheNavigationBar)
    {
        ModesHarness harness;
        UPIScenes::registerScenes();
        const struct {
            const char* name;
            std::shared_ptr<BadgedPaymentScreen> screen;
        } rows[] = {
            { "UPI address", std::make_shared<UPIView>() },
            { "wallet", std::make_shared<OlaView>() },
        };
        for (const auto& row : rows) {
            row.screen->payment = ModesHarness::payment("{}");
            row.screen->payableAmount = 250;
            harness.push(row.screen);
            // Lays out the whole checkout, not just the pushed screen, because the bar belongs to
            // the checkout.
            ControlDriver::layout(*harness.checkout->view());
            const auto& bar = harness.checkout->navigationBar();
            ASSERT_FALSE(bar.isHidden()) << row.name;
            // The bar's bottom edge and the panel's top are converted to the same coordinate
            // space, as their own frames are relative to different parents. Touching edges pass.
            const double barBottom = bar.convert(platform::Point { 0, bar.bounds().height() }, nullptr).y;
            const auto panel = row.screen->viewOfPayAmount.lock();
            EXPECT_GE(panel->convert(platform::Point {}, nullptr).y, barBottom) << row.name;
            EXPECT_EQ(panel->frame().height(), 95) << row.name;
            // The amount 250 is shown with one decimal place.
            EXPECT_EQ(row.screen->lblTotalAmount.lock()->text(), "₹250.0") << row.name;
            // Returns to the root so the next row's screen is not stacked on this one.
            harness.checkout->popToRootViewController(false);
        }
    }

} // namespace
} // namespace tarnwick
