/*
 * Puts view controllers on an offscreen screen and checks when their views load and lay out, how a
 * touch ends editing, and how titles, screen sizes and the status bar relate. Controllers from
 * make() write their callbacks into the fixture's log, while others are small subclasses that
 * count touches. ScreenDriver shows them and sends touches and layout passes.
 */
#include "UiTestFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::RecordingController;
using tarnwick::platform::testing::ScreenDriver;
using tarnwick::platform::testing::UiTestFixture;
using Log = RecordingController::Log;

namespace {

// A view that can take typed input, as a text field does.
class EditableView : public View {
public:
    using View::View;
    bool canBecomeFirstResponder() const override { return true; }
};

class ViewControllerTest : public UiTestFixture { };

TEST_F(ViewControllerTest, TheViewLoadsOnFirstUseAndOnlyOnce)
{
    auto controller = make("A");
    // Asked before the first view() call, since that call is what loads the view. The three calls
    // below leave a single "A.load" in the log.
    EXPECT_FALSE(controller->isViewLoaded());
    const auto* first = controller->view().get();
    const auto* second = controller->view().get();
    EXPECT_EQ(first, second);
    EXPECT_EQ(controller->view()->frame(), Screen::main().bounds());
    EXPECT_EQ(log, (Log { "A.load" }));
}

TEST_F(ViewControllerTest, EveryAppearanceAndEveryForcedPassLaysTheViewOut)
{
    auto controller = make("A");
    driver.show(controller);
    const int afterAppearing = controller->layoutPasses;
    // How many passes an appearance takes is left open, so the number is read here and the forced
    // pass has to add exactly one.
    EXPECT_GE(afterAppearing, 1);
    ScreenDriver::layout(*controller);
    EXPECT_EQ(controller->layoutPasses, afterAppearing + 1);
}

TEST_F(ViewControllerTest, ATouchOnTheViewEndsEditingWithForceUnlessTheControllerOverridesIt)
{
    class KeepsEditing : public ViewController {
    public:
        void touchesBegan() override { ++touches; }
        int touches = 0;
    };
    class CountingNavigation : public NavigationController {
    public:
        using NavigationController::NavigationController;
        void touchesBegan() override { ++touches; }
        int touches = 0;
    };
    for (const bool overrides : { false, true }) {
        // Both branches convert to a pointer to ViewController; the cast further down is valid
        // only because it runs in the overriding case alone.
        auto controller = overrides ? std::make_shared<KeepsEditing>() : std::make_shared<ViewController>();
        auto navigation = std::make_shared<CountingNavigation>(controller);
        driver.show(navigation);
        auto field = std::make_shared<EditableView>(Rect(20, 300, 200, 40));
        controller->view()->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());

        // The point lies outside the field, which covers 20..220 by 300..340, so the touch reaches
        // the controller's view and not the field.
        EXPECT_TRUE(ScreenDriver::touch(Point { 300, 600 }));

        // The stock touchesBegan ends editing; the override replaces it and leaves the focus where
        // it was.
        EXPECT_EQ(field->isFirstResponder(), overrides);
        EXPECT_EQ(navigation->touches, 0) << "the touch is not passed on";
        if (overrides) {
            EXPECT_EQ(std::static_pointer_cast<KeepsEditing>(controller)->touches, 1);
        }
        // Focus is shared between views, so it is given up before the next round builds its own
        // field.
        field->resignFirstResponder();
    }
}

TEST_F(ViewControllerTest, TitleIsAlsoTheNavigationItemsTitle)
{
    auto controller = std::make_shared<ViewController>();
    controller->setTitle("Payment");
    EXPECT_EQ(controller->navigationItem().title(), "Payment");
}

TEST_F(ViewControllerTest, ScreenSizesAndTheStatusBarFollowTheConfiguredScreen)
{
    struct Case {
        Size size;
        double scale;
        double statusBar;
    };
    const Case cases[] = {
        { { 320, 568 }, 2, 20 },
        { { 375, 812 }, 3, 44 },
        { { 390, 844 }, 3, 44 },
        { { 414, 896 }, 2, 44 },
    };
    for (const auto& item : cases) {
        // The size is set before the window is made, because the window takes its bounds from the
        // screen. Native bounds are points times scale: 375 by 812 at 3 gives 1125 by 2436.
        Screen::main().setSize(item.size, item.scale);
        EXPECT_EQ(Screen::main().nativeBounds(),
            Rect(0, 0, item.size.width * item.scale, item.size.height * item.scale));
        EXPECT_EQ(Application::shared().statusBarFrame(), Rect(0, 0, item.size.width, item.statusBar));
        auto window = driver.show(std::make_shared<ViewController>());
        EXPECT_EQ(window->bounds(), Rect(0, 0, item.size.width, item.size.height));
        EXPECT_TRUE(window->isKeyWindow());
    }
    Application::shared().setStatusBarHidden(true);
    EXPECT_EQ(Application::shared().statusBarFrame().height(), 0);
    EXPECT_EQ(Application::shared().systemVersion(), "16.0");
}

} // namespace
