/*
 * Checks the window that opens just to carry one presented screen and goes away when that screen
 * is dismissed. Handing back the key window happens during the dismissal, whereas hiding and
 * releasing the window wait for pending work, so tests look both before and after runUntilIdle().
 * Weak pointers show who keeps the window and screen alive. The remaining tests cover the
 * application's last-window signal and a screen that is already presented elsewhere.
 */
#include "UiTestFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/PresentationWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tarnwick::platform;
using tarnwick::platform::testing::RecordingController;
using tarnwick::platform::testing::UiTestFixture;

namespace {

class PresentationWindowTest : public UiTestFixture { };

TEST_F(PresentationWindowTest, TheWindowOpensKeyWithTheScreenAndGoesAfterItsDismissal)
{
    // With no key window, and with the host's: either is the key window again after the dismissal.
    for (const bool hostWindow : { false, true }) {
        // Without a host this is null, so the comparisons below then mean that there is no key
        // window. That pass runs first, before any host has been shown.
        const auto before = hostWindow ? driver.show(make("host")) : nullptr;
        log.clear();
        const auto presented = make("checkout");
        std::weak_ptr<Window> window = PresentationWindow::present(presented, "Pay here");
        // This strong pointer keeps the window object alive past its closing, so that its
        // visibility can still be asked for at the end.
        const auto shown = window.lock();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(Application::shared().keyWindow(), shown);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->title(), "Pay here");
        EXPECT_EQ(shown->bounds(), Screen::main().bounds());
        EXPECT_EQ(shown->rootViewController()->presentedViewController(), presented);
        EXPECT_EQ(log, (RecordingController::Log { "checkout.load", "checkout.willAppear", "checkout.didAppear" }));
        if (before) {
            // The screen hangs from the new window's own root controller; the host's root presents
            // nothing.
            EXPECT_FALSE(before->rootViewController()->presentedViewController());
        }

        presented->dismiss(false);
        EXPECT_EQ(Application::shared().keyWindow(), before) << "the key window goes back at once";
        EXPECT_TRUE(shown->isVisible()) << "whoever dismissed is still at work";
        time->runUntilIdle();
        EXPECT_FALSE(shown->isVisible());
        EXPECT_FALSE(shown->widget()->isVisible());
        EXPECT_EQ(Application::shared().keyWindow(), before);
    }
}

TEST_F(PresentationWindowTest, NothingOfTheWindowIsLeftOnceItHasGone)
{
    std::weak_ptr<ViewController> presented;
    // Only weak pointers leave the block below. The strong pointer to the screen ends with the
    // block and the returned window pointer ends with its statement, so the test itself keeps
    // neither alive.
    std::weak_ptr<Window> window;
    {
        const auto checkout = make("checkout");
        presented = checkout;
        window = PresentationWindow::present(checkout, "Pay here");
    }
    ASSERT_FALSE(window.expired()) << "the window keeps itself while its screen is up";
    ASSERT_FALSE(presented.expired());
    presented.lock()->dismiss(false);
    time->runUntilIdle();
    EXPECT_TRUE(window.expired());
    EXPECT_TRUE(presented.expired());
    EXPECT_EQ(Application::shared().keyWindow(), nullptr);
}

TEST_F(PresentationWindowTest, ItsClosingDoesNotEndTheApplicationWhenItWasTheOnlyWindow)
{
    int lastWindowClosed = 0;
    // The connection is kept because the lambda refers to a local counter; it is cut before the
    // test ends.
    const auto counter = QObject::connect(
        qApp, &QGuiApplication::lastWindowClosed, [&lastWindowClosed] { ++lastWindowClosed; });
    const auto presented = make("checkout");
    const auto shown = PresentationWindow::present(presented, "Pay here");
    presented->dismiss(false);
    time->runUntilIdle();
    QObject::disconnect(counter);
    // A count of zero says something only if the window has really closed, so that is made certain
    // first.
    ASSERT_FALSE(shown->widget()->isVisible());
    EXPECT_EQ(lastWindowClosed, 0);
}

TEST_F(PresentationWindowTest, AScreenShownElsewhereOpensNoWindow)
{
    const auto host = driver.show(make("host"));
    const auto shownElsewhere = make("shown");
    host->rootViewController()->present(shownElsewhere, false);
    // The refusal is a null result, and the key window and the first presentation stay as they
    // were.
    EXPECT_EQ(PresentationWindow::present(shownElsewhere, "Pay here"), nullptr);
    EXPECT_EQ(Application::shared().keyWindow(), host);
    EXPECT_EQ(host->rootViewController()->presentedViewController(), shownElsewhere);
}

} // namespace
