/*
 * An alert shows a message and, when its button is tapped, reports a status to a delegate and then
 * dismisses itself. The fixture puts an opener above a root screen and lets it present the alert,
 * with the opener also acting as the delegate. The opener leaves its navigation stack during the
 * report, so the tests show that the alert still gets dismissed when its presenter has just been
 * popped. Two recorders, one for statuses and one for disappearances, let the tests check how
 * often each happened as well as its value.
 */
#include "../AccessibleSeen.h"
#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/kit/CustomAlertViewController.h"
#include "checkout/kit/KitScenes.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using platform::testing::ControlDriver;

namespace {

// The discount list's part: it hears the status, then leaves its stack while the alert still shows.
class Opener : public platform::ViewController, public CustomAlertViewControllerDelegate {
public:
    std::vector<bool> statuses;
    bool alertShownDuringReport = false;

    void discountStatus(bool status) override
    {
        statuses.push_back(status);
        // Has to be read before the pop below, since it is meant to catch the moment of the report
        // itself.
        alertShownDuringReport = presentedViewController() != nullptr;
        if (const auto navigation = navigationController())
            navigation->popViewController(false);
    }
};

// Records how it leaves the screen.
class RecordingAlert : public CustomAlertViewController {
public:
    std::vector<bool> disappearances;
    // One entry for each disappearance, holding its animated flag. Comparing the whole list
    // therefore checks the count and the flag together.
    void viewWillDisappear(bool animated) override { disappearances.push_back(animated); }
};

class CustomAlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        navigation = std::make_shared<platform::NavigationController>(std::make_shared<platform::ViewController>());
        driver.show(navigation);
        // The opener sits on top of a root screen, so its pop during the report has something to
        // return to.
        navigation->pushViewController(opener, false);
    }

    void present(bool withDelegate, bool status, const std::string& message)
    {
        // The message must be in place before presenting, because the label takes it over once,
        // when the view loads. The status can still change until the tap.
        alert->strMgs = message;
        if (withDelegate)
            alert->delegate = opener;
        alert->successStatus = status;
        alert->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
        opener->present(alert, false);
    }

    platform::testing::VirtualTime time;
    platform::testing::ScreenDriver driver;
    std::shared_ptr<platform::NavigationController> navigation;
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<RecordingAlert> alert = std::make_shared<RecordingAlert>();
};

TEST_F(CustomAlertTest, ShowsTheMessageAndTheButtonColourOnce)
{
    present(true, true, "Discount applied");
    ASSERT_TRUE(alert->lblMsg && alert->btnOkay);
    EXPECT_EQ(alert->lblMsg->text(), "Discount applied");
    EXPECT_EQ(alert->btnOkay->backgroundColor(), Color::buttonEndColor);
    // The label already has its text, so a later change to the property does not reach the screen.
    alert->strMgs = "changed later";
    EXPECT_EQ(alert->lblMsg->text(), "Discount applied");

    auto empty = std::make_shared<CustomAlertViewController>();
    empty->loadViewIfNeeded();
    EXPECT_EQ(empty->lblMsg->text(), "");
}

TEST_F(CustomAlertTest, OkReportsTheStatusAtTheTapThenDismissesWithoutAnimation)
{
    for (const bool status : { true, false }) {
        // Starts each round with a new navigation stack, because the opener popped itself from the
        // last one. The opener object is reused, so its recorded statuses are cleared next.
        SetUp();
        opener->statuses.clear();
        alert = std::make_shared<RecordingAlert>();
        // Presented with the opposite status, so an alert that remembered the value from this
        // point would report the wrong one.
        present(true, !status, "ok");
        alert->successStatus = status; // the value at the tap counts
        ASSERT_TRUE(ControlDriver::tap(*alert->btnOkay));
        EXPECT_EQ(opener->statuses, std::vector<bool> { status });
        EXPECT_TRUE(opener->alertShownDuringReport); // the report finished before the dismissal began
        EXPECT_EQ(alert->disappearances, std::vector<bool> { false });
        EXPECT_FALSE(alert->presentingViewController());
        EXPECT_EQ(navigation->viewControllers().size(), 1U); // the opener left its stack
    }
}

TEST_F(CustomAlertTest, AssistiveTechnologiesReadItsCardAsAnAlertDescribedByItsMessage)
{
    present(true, true, "Discount code applied successfully");
    // The card is reached as the button's parent view, so placing the button in a further
    // container would make this test look at the wrong view.
    const auto card = alert->btnOkay->superview();
    ASSERT_NE(card, nullptr);
    const auto seen = tarnwick::testing::AccessibleSeen::of(*card);
    EXPECT_EQ(seen.role, QAccessible::AlertMessage);
    EXPECT_EQ(seen.description, "Discount code applied successfully");
    EXPECT_EQ(tarnwick::testing::AccessibleSeen::of(*alert->btnOkay).name, "OK");
}

TEST_F(CustomAlertTest, OkWithoutDelegateDoesNothing)
{
    present(false, true, "no one listens");
    ASSERT_TRUE(ControlDriver::tap(*alert->btnOkay));
    EXPECT_TRUE(opener->statuses.empty());
    EXPECT_TRUE(alert->disappearances.empty());
    // Without a delegate the tap does not dismiss the alert either: it is still presented, and
    // whoever presents it has to set one for the button to close it.
    EXPECT_TRUE(alert->presentingViewController());
}

TEST_F(CustomAlertTest, TheSceneIsFoundInTheCheckoutStoryboard)
{
    // Must come before the lookup, as the storyboard is filled by this registration.
    KitScenes::registerScenes();
    const auto storyboard = platform::Storyboard::named(Constants::storyBoardName);
    ASSERT_TRUE(storyboard);
    const auto scene = storyboard->instantiateViewController("CustomAlertViewController");
    const auto made = std::dynamic_pointer_cast<CustomAlertViewController>(scene);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->strMgs, "");
    EXPECT_FALSE(made->successStatus);
    EXPECT_FALSE(made->delegate);
    // Each request makes a new controller, so the message or delegate of one alert cannot carry
    // over to the next.
    EXPECT_NE(storyboard->instantiateViewController("CustomAlertViewController"), scene);
}

} // namespace
