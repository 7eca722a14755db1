/*
 * Checks how a navigation controller keeps its stack, sends appearance calls, lays out content
 * under its bar and answers orientation questions. Recording controllers write load and appearance
 * calls into one shared log, so a test can compare the exact order across several controllers.
 * Tests that begin with showStack() get a stack already on screen and a log holding nothing from
 * that setup. Where a test pushes first and studies a pop, it clears the log again in between.
 */
#include "UiTestFixture.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::RecordingController;
using tarnwick::platform::testing::ScreenDriver;
using tarnwick::platform::testing::UiTestFixture;
using Log = RecordingController::Log;

namespace {

class NavigationTest : public UiTestFixture {
protected:
    // A navigation controller with `a` at the root, on screen; the log starts empty after.
    std::shared_ptr<NavigationController> showStack()
    {
        auto navigation = std::make_shared<NavigationController>(a);
        driver.show(navigation);
        // Showing the stack loads A and makes it appear, so those entries are dropped here;
        // otherwise each expected log would have to begin with them.
        log.clear();
        return navigation;
    }

    std::shared_ptr<RecordingController> a = make("A");
    std::shared_ptr<RecordingController> b = make("B");
    std::shared_ptr<RecordingController> c = make("C");
};

TEST_F(NavigationTest, PushLoadsTheNewTopAndSwapsAppearance)
{
    auto navigation = showStack();
    navigation->pushViewController(b, true);
    // The new view loads before anyone hears about appearance. Both "will" calls then come before
    // both "did" calls, with the outgoing controller first in each pair.
    EXPECT_EQ(log, (Log { "B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear" }));
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ViewController>> { a, b }));
    EXPECT_EQ(b->navigationController(), navigation);
    EXPECT_EQ(ScreenDriver::visibleViewController(), b);
    EXPECT_TRUE(b->view()->isDescendant(navigation->view().get()));
    // The covered view is taken out of the hierarchy, not just hidden behind B.
    EXPECT_EQ(a->view()->superview(), nullptr);
}

TEST_F(NavigationTest, PopRevealsTheOneBelowAndMarksThePoppedAsMoving)
{
    auto navigation = showStack();
    navigation->pushViewController(b, false);
    log.clear();

    EXPECT_EQ(navigation->popViewController(true), b);

    EXPECT_EQ(log, (Log { "B.willDisappear(moving)", "A.willAppear", "B.didDisappear(moving)", "A.didAppear" }));
    // The log shows the flag set in both of B's disappearance calls, yet it is down again by the
    // time the pop has returned.
    EXPECT_FALSE(b->isMovingFromParent());
    EXPECT_EQ(b->navigationController(), nullptr);
    EXPECT_EQ(navigation->topViewController(), a);
}

TEST_F(NavigationTest, PopAtTheRootDoesNothing)
{
    auto navigation = showStack();
    EXPECT_EQ(navigation->popViewController(true), nullptr);
    // With nothing to pop, the single pop answers null and the pop to root answers an empty list;
    // neither sends an appearance call.
    EXPECT_TRUE(navigation->popToRootViewController(true).empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
}

TEST_F(NavigationTest, PopToRootMovesEveryRemovedControllerAndOnlyTheTopHearsIt)
{
    auto navigation = showStack();
    navigation->pushViewController(b, false);
    navigation->pushViewController(c, false);
    log.clear();
    bool bMovingDuringPop = false;
    // B is covered by C and so writes nothing to the log. Its moving flag can only be seen from
    // inside the pop, which is why it is sampled in C's callback.
    c->onWillDisappear = [&] { bMovingDuringPop = b->isMovingFromParent(); };

    const auto popped = navigation->popToRootViewController(true);

    // The removed controllers come back in stack order, lowest first, and the root is not among
    // them.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>> { b, c }));
    EXPECT_TRUE(bMovingDuringPop);
    EXPECT_EQ(log, (Log { "C.willDisappear(moving)", "A.willAppear", "C.didDisappear(moving)", "A.didAppear" }));
    EXPECT_FALSE(b->isMovingFromParent());
    EXPECT_EQ(b->navigationController(), nullptr);
}

TEST_F(NavigationTest, PopToAControllerKeepsItAndWhatIsBelowIt)
{
    auto navigation = showStack();
    navigation->pushViewController(b, false);
    navigation->pushViewController(c, false);
    log.clear();

    EXPECT_EQ(navigation->popToViewController(*b, true), (std::vector<std::shared_ptr<ViewController>> { c }));
    EXPECT_EQ(log, (Log { "C.willDisappear(moving)", "B.willAppear", "C.didDisappear(moving)", "B.didAppear" }));

    // X was never pushed, so the call returns an empty list and leaves both A and B on the stack.
    const auto stranger = make("X");
    EXPECT_TRUE(navigation->popToViewController(*stranger, true).empty());
    EXPECT_EQ(navigation->viewControllers().size(), 2U);
}

TEST_F(NavigationTest, AStackOffScreenLoadsPushedViewsButSendsNoAppearanceUntilShown)
{
    auto navigation = std::make_shared<NavigationController>(a);
    navigation->pushViewController(b, false);
    // A push loads the new top even with no window. A lies covered and stays unloaded, also after
    // the stack is shown.
    EXPECT_EQ(log, (Log { "B.load" }));

    driver.show(navigation);
    EXPECT_EQ(log, (Log { "B.load", "B.willAppear", "B.didAppear" }));
    EXPECT_FALSE(a->isViewLoaded());
}

TEST_F(NavigationTest, PushingAControllerThatIsAlreadyOnAStackIsIgnored)
{
    auto navigation = showStack();
    navigation->pushViewController(b, false);
    auto other = std::make_shared<NavigationController>();
    other->pushViewController(b, false);
    // The second push goes to the stack that already holds B, so both a foreign stack and its own
    // refuse a duplicate.
    navigation->pushViewController(b, false);
    EXPECT_TRUE(other->viewControllers().empty());
    EXPECT_EQ(navigation->viewControllers().size(), 2U);
}

TEST_F(NavigationTest, ContentRunsUnderTheBarOnlyWhenItsEdgesAndTheBarAllowIt)
{
    // The first three fields are settings and top is the expected y of the content. An opaque bar
    // pushes content down to 44 + 44 = 88 even when all edges extend, which leaves a height of 812
    // - 88 = 724. With the bar hidden the content starts at 0 even when no edge extends.
    struct Case {
        RectEdge edges;
        bool translucent;
        bool barHidden;
        double top;
    };
    // 375 x 812: a 44-point status bar and the 44-point bar.
    const Case cases[] = {
        { RectEdge::all, true, false, 0 },
        { RectEdge::none, true, false, 88 },
        { RectEdge::all, false, false, 88 },
        { RectEdge::none, true, true, 0 },
    };
    // Each case gets its own controller and stack, so no setting carries over, and all settings
    // are made before the stack is shown.
    for (const auto& item : cases) {
        auto controller = make("X");
        auto navigation = std::make_shared<NavigationController>(controller);
        navigation->navigationBar().setTranslucent(item.translucent);
        navigation->setNavigationBarHidden(item.barHidden);
        controller->setEdgesForExtendedLayout(item.edges);
        driver.show(navigation);
        EXPECT_EQ(controller->view()->frame(), Rect(0, item.top, 375, 812 - item.top));
        // The bar's frame is the same in all four cases, the hidden one included; only the content
        // moves.
        EXPECT_EQ(navigation->navigationBar().frame(), Rect(0, 44, 375, 44));
    }
}

TEST_F(NavigationTest, OrientationQuestionsGoToTheVisibleController)
{
    // Both answers differ from what an empty stack gives, so the test can tell a forwarded answer
    // from a default one.
    class PortraitOnly : public ViewController {
    public:
        InterfaceOrientationMask supportedInterfaceOrientations() const override
        {
            return InterfaceOrientationMask::portrait;
        }
        bool shouldAutorotate() const override { return false; }
    };
    auto empty = std::make_shared<NavigationController>();
    // With nobody to ask, the stack answers like a plain ViewController.
    EXPECT_EQ(empty->supportedInterfaceOrientations(), ViewController().supportedInterfaceOrientations());
    EXPECT_TRUE(empty->shouldAutorotate());

    auto navigation = showStack();
    navigation->pushViewController(std::make_shared<PortraitOnly>(), false);
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), InterfaceOrientationMask::portrait);
    EXPECT_FALSE(navigation->shouldAutorotate());

    // The portrait-only controller is still the top of the stack, but B now covers it, so the mask
    // has to come from B.
    navigation->present(b, false);
    EXPECT_EQ(navigation->visibleViewController(), b);
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), InterfaceOrientationMask::allButUpsideDown);
}

} // namespace
