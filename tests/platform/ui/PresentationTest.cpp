/*
 * Checks what happens when one controller presents another and when the presentation is dismissed.
 * The log gives the order of appearance calls, while the presenting and presented links show who
 * holds whom. The style decides whether the presenter takes part in the log, so tests set it where
 * they want a quiet presenter. The later tests cover chains of presentations, stacks, refused
 * requests and a dismissal asked for in the middle of another.
 */
#include "UiTestFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::RecordingController;
using tarnwick::platform::testing::ScreenDriver;
using tarnwick::platform::testing::UiTestFixture;
using Log = RecordingController::Log;

namespace {

class PresentationTest : public UiTestFixture {
protected:
    std::shared_ptr<RecordingController> root = make("R");
    std::shared_ptr<RecordingController> p = make("P");
    std::shared_ptr<RecordingController> q = make("Q");
};

TEST_F(PresentationTest, OverFullScreenLeavesThePresenterAloneFullScreenMakesItDisappear)
{
    // The two logs are the calls expected for presenting and for dismissing. With fullScreen the
    // presenter R appears in both; with overFullScreen it stays visible and is told nothing.
    struct Case {
        ModalPresentationStyle style;
        Log presented;
        Log dismissed;
        bool presenterHiddenMeanwhile;
    };
    const Case cases[] = {
        { ModalPresentationStyle::overFullScreen, { "P.load", "P.willAppear", "P.didAppear" },
            { "P.willDisappear", "P.didDisappear" }, false },
        { ModalPresentationStyle::fullScreen,
            { "P.load", "R.willDisappear", "P.willAppear", "R.didDisappear", "P.didAppear" },
            { "P.willDisappear", "R.willAppear", "P.didDisappear", "R.didAppear" }, true },
    };
    for (const auto& item : cases) {
        // New controllers are made for each style because "P.load" is expected both times, and a
        // view that is already loaded would not load again.
        root = make("R");
        p = make("P");
        driver.show(root);
        log.clear();
        p->setModalPresentationStyle(item.style);
        int completions = 0;

        root->present(p, true, [&] { ++completions; });
        EXPECT_EQ(log, item.presented);
        EXPECT_EQ(root->view()->isHidden(), item.presenterHiddenMeanwhile);
        EXPECT_EQ(p->presentingViewController(), root);
        EXPECT_EQ(root->presentedViewController(), p);
        EXPECT_EQ(ScreenDriver::visibleViewController(), p);
        EXPECT_NE(Window::containing(*p->view()), nullptr);
        log.clear();

        // P presents nothing itself, so its dismiss() removes P. The count of 2 below is one
        // completion for presenting and one for dismissing.
        p->dismiss(true, [&] { ++completions; });
        EXPECT_EQ(log, item.dismissed);
        EXPECT_FALSE(root->view()->isHidden());
        EXPECT_EQ(p->view()->superview(), nullptr);
        EXPECT_EQ(p->presentingViewController(), nullptr);
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(completions, 2);
        log.clear();

        // Nothing is presented any more, so neither call may log anything or run its completion,
        // and the count stays at 2.
        p->dismiss(true, [&] { ++completions; });
        root->dismiss(true, [&] { ++completions; });
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(completions, 2);
    }
}

TEST_F(PresentationTest, ADismissingPresenterTakesTheWholeChainAbove)
{
    driver.show(root);
    // With this style neither R nor P disappears under what it presents, so the log below holds
    // only the calls of the two that are taken away.
    p->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    q->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    root->present(p, false);
    p->present(q, false);
    log.clear();

    root->dismiss(false);

    // The topmost controller goes first in each round, and both "will" calls come before the first
    // "did".
    EXPECT_EQ(log, (Log { "Q.willDisappear", "P.willDisappear", "Q.didDisappear", "P.didDisappear" }));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(p->presentedViewController(), nullptr);
    EXPECT_EQ(ScreenDriver::visibleViewController(), root);
}

TEST_F(PresentationTest, AMiddleControllerDismissesOnlyWhatItPresents)
{
    driver.show(root);
    root->present(p, false);
    p->present(q, false);
    log.clear();

    // P is presented and also presents Q. In that position dismiss() takes away Q and leaves P
    // where it is.
    p->dismiss(false);

    EXPECT_EQ(log, (Log { "Q.willDisappear", "P.willAppear", "Q.didDisappear", "P.didAppear" }));
    EXPECT_EQ(root->presentedViewController(), p);
    EXPECT_EQ(ScreenDriver::visibleViewController(), p);
}

TEST_F(PresentationTest, AControllerOnAStackPresentsThroughItsNavigationController)
{
    auto navigation = std::make_shared<NavigationController>(root);
    driver.show(navigation);
    p->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    root->present(p, false);
    // The presentation belongs to the stack as a whole, so P names the navigation controller as
    // its presenter. Root still reports P as presented when asked.
    EXPECT_EQ(p->presentingViewController(), navigation);
    EXPECT_EQ(root->presentedViewController(), p);

    // The presented navigation controller's own children dismiss it, as the checkout closes itself.
    auto inner = std::make_shared<NavigationController>(q);
    // P has to go first, since a presenter that already presents ignores another request.
    p->dismiss(false);
    root->present(inner, false);
    log.clear();
    // Q is only the root inside the presented stack, yet its dismiss() takes the whole stack down
    // and lets R appear again.
    q->dismiss(false);
    EXPECT_EQ(log, (Log { "Q.willDisappear", "R.willAppear", "Q.didDisappear", "R.didAppear" }));
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(PresentationTest, APresenterThatAlreadyPresentsIgnoresASecondPresentation)
{
    driver.show(root);
    root->present(p, false);
    bool completed = false;
    root->present(q, false, [&] { completed = true; });
    // The refused request never runs its completion, so a caller cannot wait for it. Q's view is
    // not even loaded.
    EXPECT_FALSE(completed);
    EXPECT_EQ(root->presentedViewController(), p);
    EXPECT_FALSE(q->isViewLoaded());
}

TEST_F(PresentationTest, ADismissalAskedForDuringADismissalIsHarmless)
{
    driver.show(root);
    root->present(p, false);
    int dismissals = 0;
    // The second request comes from inside the first, while P is on its way out. It must not run
    // its completion, or the count would reach 2.
    p->onWillDisappear = [&] { root->dismiss(false, [&] { ++dismissals; }); };
    root->dismiss(false, [&] { ++dismissals; });
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
