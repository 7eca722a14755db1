/*
 * Presents a three-button alert over a plain screen and checks what it holds, how it is drawn and
 * what a tap does. presentAlert sets up the same alert for each test, and its handlers write to
 * `ran`, which the tests read afterwards to see what happened. Taps come either by title through
 * ScreenDriver or on the buttons found in the alert's view tree, and both must end in the same
 * handler.
 */
#include "UiTestFixture.h"

#include "platform/testing/ControlDriver.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ControlDriver;
using tarnwick::platform::testing::ScreenDriver;
using tarnwick::platform::testing::UiTestFixture;

namespace {

class AlertTest : public UiTestFixture {
protected:
    // Shows an alert with "OK" (default), "Cancel" (cancel) and "Remove" (destructive) over `screen`;
    // each handler records its title and whether the alert was still presented when it ran.
    std::shared_ptr<AlertController> presentAlert()
    {
        driver.show(screen);
        auto alert = std::make_shared<AlertController>("Confirm", "Are you sure you want to cancel?");
        for (const auto& [title, style] : { std::pair { "OK", AlertActionStyle::defaultStyle },
                 std::pair { "Cancel", AlertActionStyle::cancel },
                 std::pair { "Remove", AlertActionStyle::destructive } }) {
            alert->addAction(std::make_shared<AlertAction>(title, style, [this](AlertAction& action) {
                // The suffix is added only while `screen` still presents something, so a plain
                // "Cancel" in `ran` proves that the alert was gone before its handler ran.
                ran.push_back(action.title() + (screen->presentedViewController() ? " (alert shown)" : ""));
            }));
        }
        screen->present(alert, true);
        return alert;
    }

    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::vector<std::string> ran;
};

TEST_F(AlertTest, KeepsItsActionsInOrderWithTheirStyles)
{
    const auto alert = presentAlert();
    ASSERT_EQ(alert->actions().size(), 3U);
    EXPECT_EQ(alert->actions()[0]->title(), "OK");
    EXPECT_EQ(alert->actions()[1]->style(), AlertActionStyle::cancel);
    EXPECT_EQ(alert->actions()[2]->style(), AlertActionStyle::destructive);
    EXPECT_EQ(alert->alertTitle(), "Confirm");
    EXPECT_EQ(alert->message(), "Are you sure you want to cancel?");
    EXPECT_EQ(alert->modalPresentationStyle(), ModalPresentationStyle::overFullScreen);
    EXPECT_EQ(ScreenDriver::presentedAlert(), alert);
    // The alert is presented over the full screen, so the view beneath stays visible.
    EXPECT_FALSE(screen->view()->isHidden());
}

TEST_F(AlertTest, ATapDismissesTheAlertThenRunsTheHandlerOnce)
{
    const auto alert = presentAlert();
    EXPECT_TRUE(ScreenDriver::tapAlertAction("Cancel"));
    EXPECT_EQ(ran, (std::vector<std::string> { "Cancel" }));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr);
    // With the alert gone there is nothing to tap: the call reports false and `ran` keeps its
    // single entry.
    EXPECT_FALSE(ScreenDriver::tapAlertAction("OK"));
    EXPECT_EQ(ran.size(), 1U);
}

TEST_F(AlertTest, TheDrawnButtonsSendTheSameTaps)
{
    const auto alert = presentAlert();
    // Laid out before the search, so that the buttons are looked for in a finished view tree.
    ScreenDriver::layout(*alert);
    std::vector<std::shared_ptr<Button>> buttons;
    const std::function<void(const View&)> collect = [&](const View& view) {
        for (const auto& subview : view.subviews()) {
            if (auto button = std::dynamic_pointer_cast<Button>(subview)) {
                buttons.push_back(button);
            }
            // Goes down into every subview, so it doesn't matter how deep the buttons sit. They
            // are collected in subview order, depth first, which puts "Remove", added third, at
            // index 2.
            collect(*subview);
        }
    };
    collect(*alert->view());
    ASSERT_EQ(buttons.size(), 3U);
    EXPECT_EQ(buttons[2]->currentTitle(), "Remove");
    EXPECT_TRUE(ControlDriver::tap(*buttons[2]));
    EXPECT_EQ(ran, (std::vector<std::string> { "Remove" }));
}

TEST_F(AlertTest, AnUnknownOrDisabledActionTapsNothing)
{
    const auto alert = presentAlert();
    // Disabled after presenting: the tap must go by the action's state at that moment, not by what
    // it was when the alert went up.
    alert->actions()[0]->setEnabled(false);
    EXPECT_FALSE(ScreenDriver::tapAlertAction("OK"));
    EXPECT_FALSE(ScreenDriver::tapAlertAction("Maybe"));
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(ScreenDriver::presentedAlert(), alert);
}

} // namespace
