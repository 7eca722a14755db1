/*
 * Checkout screens style their navigation bar and install their own back controls, and these tests
 * check how those look, what they are called and where they lead. The screens here call
 * setNavigationGradient as they load, so showing one is enough to get a styled bar and a first
 * back control; the other builders then replace it. Plain screens show the default behaviour,
 * while CountingScreen overrides the back actions and records the calls instead of navigating.
 * Stack changes are made without animation and checked straight after.
 */
#include "../AccessibleSeen.h"
#include "checkout/host/Color.h"
#include "checkout/host/color.h"
#include "checkout/kit/CheckoutViewController.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tarnwick;
using platform::testing::ControlDriver;

namespace {

// A screen that styles its bar as it loads, as every checkout screen does.
class StyledScreen : public CheckoutViewController {
public:
    // Runs when the view is first loaded, so anything the gradient depends on, such as the status
    // bar height or the navigation controller, has to be set up before the screen is shown.
    void viewDidLoad() override { setNavigationGradient(); }
};

// A screen that decides what its back controls do.
class CountingScreen : public StyledScreen {
public:
    int backNavs = 0;
    // Kept only to compare identities: a button passes itself, and a tap on a label arrives as
    // null.
    std::vector<platform::Button*> tarnBackSenders;
    void btnBackNav(const void* /*sender*/) override { ++backNavs; }
    // Does not call the base version, so the screen stays on its stack and several back controls
    // can be tapped in turn on the same screen.
    void tarnBack(platform::Button* sender) override { tarnBackSenders.push_back(sender); }
};

// Adds nothing to its base; it exists as a separate type for the search by class to find.
class OtherScreen : public StyledScreen { };

class NavigationBackTest : public ::testing::Test {
protected:
    // Wraps the screen in a new navigation controller and shows it, which also loads the screen.
    // The caller keeps the returned controller to look at the stack afterwards.
    std::shared_ptr<platform::NavigationController> show(std::shared_ptr<platform::ViewController> root)
    {
        auto navigation = std::make_shared<platform::NavigationController>(std::move(root));
        driver.show(navigation);
        return navigation;
    }

    // For a screen that has already loaded and so has its left item. The reference belongs to that
    // item and must not be used after the screen has been given other left items.
    static platform::View& backControl(platform::ViewController& screen)
    {
        const auto item = screen.navigationItem().leftBarButtonItem();
        EXPECT_TRUE(item && item->customView());
        return *item->customView(); // the bar places it; its size is the control's
    }

    platform::testing::VirtualTime time;
    platform::testing::ScreenDriver driver;
};

TEST_F(NavigationBackTest, GradientCoversBarAndStatusBar)
{
    struct Case {
        std::optional<double> statusBar; // nothing: hidden
        double expectedHeight;
    };
    // Bar height plus status bar height: 44 + 20 = 64 and 44 + 44 = 88. A hidden status bar adds
    // nothing, which leaves 44.
    for (const auto& item : { Case { 20, 64 }, Case { 44, 88 }, Case { std::nullopt, 44 } }) {
        // Both settings come before show, because the gradient is drawn to size while the screen
        // loads.
        platform::Application::shared().setStatusBarHidden(!item.statusBar);
        platform::Application::shared().setStatusBarHeight(item.statusBar);
        const auto navigation = show(std::make_shared<StyledScreen>());
        const auto& bar = navigation->navigationBar();
        ASSERT_TRUE(bar.backgroundImage());
        EXPECT_EQ(bar.backgroundImage()->size(), (platform::Size { 375, item.expectedHeight }));
        EXPECT_TRUE(bar.backgroundImage()->isResizable());
        EXPECT_EQ(bar.titleTextAttributes(), (platform::TextAttributes { { platform::TextAttributeKey::foregroundColor, color::white } }));
    }
}

TEST_F(NavigationBackTest, TitleAttributesBecomeExactlyTheWhiteForeground)
{
    auto screen = std::make_shared<StyledScreen>();
    // Built by hand instead of through show(), because the font must be on the bar before the
    // screen loads and styles it.
    auto navigation = std::make_shared<platform::NavigationController>(screen);
    navigation->navigationBar().setTitleTextAttributes({ { platform::TextAttributeKey::font, platform::Font::systemFont(30) } });
    driver.show(navigation);
    screen->setNavigationGradient();
    // The font set above is gone: the attributes are replaced as a whole and not merged with what
    // the bar had.
    EXPECT_EQ(navigation->navigationBar().titleTextAttributes(),
        (platform::TextAttributes { { platform::TextAttributeKey::foregroundColor, color::white } }));
}

TEST_F(NavigationBackTest, BackControlIsA40PointAreaWithThe26PointBackImage)
{
    auto screen = std::make_shared<StyledScreen>();
    show(screen);
    EXPECT_TRUE(screen->navigationItem().hidesBackButton());
    const auto& control = backControl(*screen);
    // The position is left out because the bar chooses it; the test without a navigation
    // controller can compare the whole frame.
    EXPECT_EQ(control.frame().size, (platform::Size { 40, 40 }));
    ASSERT_EQ(control.subviews().size(), 1U);
    const auto image = std::dynamic_pointer_cast<platform::ImageView>(control.subviews().front());
    ASSERT_TRUE(image);
    // The image takes up 10 to 36 on both axes of the 40-point area. It is therefore not centred:
    // 10 points are free at the top and left, 4 at the bottom and right.
    EXPECT_EQ(image->frame(), platform::Rect(10, 10, 26, 26));
    EXPECT_EQ(image->image(), platform::Image::named("imgBack"));
    ASSERT_TRUE(image->image());
    ASSERT_EQ(control.gestureRecognizers().size(), 1U);
    // The recognizer's target is the screen itself, so an override of btnBackNav is what a tap
    // reaches.
    EXPECT_EQ(control.gestureRecognizers().front()->actions(screen.get()), std::vector<std::string> { "btnBackNav:" });
}

TEST_F(NavigationBackTest, WithoutNavigationControllerOnlyTheBackControlIsInstalled)
{
    auto screen = std::make_shared<StyledScreen>();
    // Shown without a navigation controller, so there is no bar to draw a gradient on, and the
    // same call still has to install the back control.
    driver.show(screen);
    EXPECT_TRUE(screen->navigationItem().hidesBackButton());
    EXPECT_EQ(backControl(*screen).frame(), platform::Rect(0, 0, 40, 40)); // no bar placed it
}

TEST_F(NavigationBackTest, BackControlTapReachesTheScreensOwnActionOnce)
{
    auto plain = std::make_shared<StyledScreen>();
    auto counting = std::make_shared<CountingScreen>();
    const auto navigation = show(plain);
    navigation->pushViewController(counting, false);

    ASSERT_TRUE(ControlDriver::tapRecognizer(backControl(*counting)));
    // Exactly one call, and the recording override does not navigate, so the screen is still on
    // top.
    EXPECT_EQ(counting->backNavs, 1);
    EXPECT_EQ(navigation->topViewController(), counting);

    // The default does nothing: the screen stays.
    navigation->popViewController(false);
    ASSERT_TRUE(ControlDriver::tapRecognizer(backControl(*plain)));
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
}

// Held by the pointer or by Space, the back control looks pressed, as every other control does, and acts
// once it is let go.
TEST_F(NavigationBackTest, BackControlLooksPressedWhileHeld)
{
    using platform::testing::InputDriver;
    auto counting = std::make_shared<CountingScreen>();
    const auto window = driver.show(std::make_shared<platform::NavigationController>(counting));
    auto& control = backControl(*counting);
    // The control's corner, beside its arrow.
    const auto look = [&control] { return control.widget()->grab(QRect(2, 2, 6, 6)).toImage().convertToFormat(QImage::Format_RGB32); };
    // The sampled square runs from 2 to 8 points, clear of the image that starts at 10. A
    // difference therefore comes from the control's own look and not from the arrow.
    const QImage idle = look();
    const platform::Point middle { 20, 20 };

    InputDriver::press(control, middle);
    EXPECT_NE(look(), idle) << "held by the pointer";
    // Pressing alone changes the look; the action waits for the release.
    EXPECT_EQ(counting->backNavs, 0);
    InputDriver::release(control, middle);
    EXPECT_EQ(look(), idle) << "let go";
    EXPECT_EQ(counting->backNavs, 1);
    InputDriver::press(control, middle);
    // The point 20, 200 is far below the 40-point control. Leaving it ends the pressed look, and
    // the release out there must not count as a tap, so the counter stays at 1.
    InputDriver::moveTo(control, platform::Point { 20, 200 });
    EXPECT_EQ(look(), idle) << "the pointer left it";
    InputDriver::release(control, platform::Point { 20, 200 });
    EXPECT_EQ(counting->backNavs, 1);

    ASSERT_TRUE(control.takeKeyboardFocus());
    // A second baseline, taken with the focus in place, because focus may itself change the look
    // and the comparison should show only what the key does.
    const QImage focused = look();
    // Keys are sent to the window, which passes them to the focused control, so takeKeyboardFocus
    // has to succeed first.
    InputDriver::keyDown(*window, Qt::Key_Space);
    EXPECT_NE(look(), focused) << "held by Space";
    EXPECT_EQ(counting->backNavs, 1);
    InputDriver::keyUp(*window, Qt::Key_Space);
    EXPECT_EQ(look(), focused) << "let go";
    EXPECT_EQ(counting->backNavs, 2);
}

TEST_F(NavigationBackTest, TarnBackAndBackButtonActionPopOnlyAboveTheBottom)
{
    auto bottom = std::make_shared<StyledScreen>();
    auto top = std::make_shared<StyledScreen>();
    const auto navigation = show(bottom);
    navigation->pushViewController(top, false);

    top->tarnBack(nullptr);
    EXPECT_EQ(navigation->topViewController(), bottom);
    // The bottom screen is now the only one left. Neither call may empty the stack, so its size
    // remains 1.
    bottom->tarnBack(nullptr);
    bottom->backButtonAction();
    EXPECT_EQ(navigation->viewControllers().size(), 1U);

    // The same screen object goes back on the stack, so the second action starts from the same
    // two-screen position as the first.
    navigation->pushViewController(top, false);
    top->backButtonAction();
    EXPECT_EQ(navigation->topViewController(), bottom);

    auto alone = std::make_shared<StyledScreen>();
    alone->tarnBack(nullptr); // no navigation controller: nothing happens
    alone->backButtonAction();
}

TEST_F(NavigationBackTest, PopToSpecificClassFindsTheOccurrenceNearestTheRoot)
{
    auto root = std::make_shared<StyledScreen>();
    auto firstOther = std::make_shared<OtherScreen>();
    auto secondOther = std::make_shared<OtherScreen>();
    auto top = std::make_shared<StyledScreen>();
    const auto navigation = show(root);
    // The stack becomes root, firstOther, secondOther, top. The casts give the list a single
    // element type, which its deduction needs.
    for (const auto& screen : { std::shared_ptr<CheckoutViewController>(firstOther), std::shared_ptr<CheckoutViewController>(secondOther), std::shared_ptr<CheckoutViewController>(top) })
        navigation->pushViewController(screen, false);

    // No screen of this class is on the stack, so nothing is popped and all four remain.
    top->poptoSpecificVC<CountingScreen>();
    EXPECT_EQ(navigation->viewControllers().size(), 4U);
    // Two screens match. The search starts at the root and so stops at firstOther, and both
    // secondOther and top are removed in one go.
    top->poptoSpecificVC<OtherScreen>();
    EXPECT_EQ(navigation->topViewController(), firstOther);
    // A base class matches its subclasses too; the root is the first.
    firstOther->poptoSpecificVC<CheckoutViewController>();
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(NavigationBackTest, LabelledBackButtonFollowsTheBlackChoice)
{
    struct Case {
        bool black;
        const char* image;
        platform::Color text;
    };
    // The flag picks the image and the text colour together: true gives "ic_back" with black text,
    // false gives "left-arrow" with white text.
    for (const auto& item : { Case { true, "ic_back", platform::Color::black() }, Case { false, "left-arrow", platform::Color::white() } }) {
        auto screen = std::make_shared<CountingScreen>();
        show(screen);
        // Loading already installed a single back control. This call replaces it, so exactly two
        // items are expected, the button first and the label second.
        screen->setNaviBackButtonWithLabe("Cards", item.black);
        const auto& items = screen->navigationItem().leftBarButtonItems();
        ASSERT_EQ(items.size(), 2U);
        const auto button = std::dynamic_pointer_cast<platform::Button>(items[0]->customView());
        const auto label = std::dynamic_pointer_cast<platform::Label>(items[1]->customView());
        ASSERT_TRUE(button && label);
        EXPECT_EQ(button->frame().size, (platform::Size { 26, 26 }));
        ASSERT_TRUE(button->image(platform::ControlState::normal));
        EXPECT_EQ(button->image(platform::ControlState::normal), platform::Image::named(item.image));
        EXPECT_EQ(label->frame().size, (platform::Size { 200, 20 }));
        EXPECT_EQ(label->text(), "Cards");
        EXPECT_EQ(label->textColor(), item.text);

        ControlDriver::tap(*button);
        ASSERT_TRUE(ControlDriver::tapRecognizer(*label));
        // Both controls lead to tarnBack, in the order tapped. The button hands over itself and
        // the label's recognizer hands over null, so an override must accept a null sender.
        EXPECT_EQ(screen->tarnBackSenders, (std::vector<platform::Button*> { button.get(), nullptr }));
    }
}

TEST_F(NavigationBackTest, OtherBarBuildersWireTheirBackActions)
{
    auto bottom = std::make_shared<StyledScreen>();
    auto screen = std::make_shared<CountingScreen>();
    const auto navigation = show(bottom);
    navigation->pushViewController(screen, false);

    screen->setNaviBackButton();
    const auto back = std::dynamic_pointer_cast<platform::Button>(screen->navigationItem().leftBarButtonItem()->customView());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame().size, (platform::Size { 30, 30 }));
    EXPECT_EQ(back->tintColor(), color::white);
    ASSERT_TRUE(back->image(platform::ControlState::normal));
    // A template image is drawn in the tint colour. Without this mode the white tint checked above
    // would not show in the picture.
    EXPECT_EQ(back->image(platform::ControlState::normal)->renderingMode(), platform::ImageRenderingMode::alwaysTemplate);
    ControlDriver::tap(*back);
    EXPECT_EQ(screen->tarnBackSenders, std::vector<platform::Button*> { back.get() });

    screen->NaviCircleBack("Back to modes");
    const auto& items = screen->navigationItem().leftBarButtonItems();
    ASSERT_EQ(items.size(), 2U);
    const auto title = std::dynamic_pointer_cast<platform::Button>(items[1]->customView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->frame().size, (platform::Size { 160, 20 }));
    EXPECT_EQ(title->title(platform::ControlState::normal), "Back to modes");
    EXPECT_EQ(title->titleColor(platform::ControlState::normal), color::barTintColor);
    ControlDriver::tap(*title);
    // tarnBack only records on this screen, so the pop must have come by another route: overriding
    // tarnBack does not change what this title button does.
    EXPECT_EQ(navigation->topViewController(), bottom);
}

TEST_F(NavigationBackTest, EveryBackControlIsNamedBackNeverByItsPicture)
{
    // Each builder is called through the base class, so one table can cover them all; the text
    // serves to name the failing one.
    const struct {
        const char* builder;
        std::function<void(CheckoutViewController&)> build;
    } builders[] = {
        { "setNavigationGradient", [](CheckoutViewController& screen) { screen.setNavigationGradient(); } },
        { "setNaviBackButton", [](CheckoutViewController& screen) { screen.setNaviBackButton(); } },
        { "setNaviBackButtonWithLabe", [](CheckoutViewController& screen) { screen.setNaviBackButtonWithLabe("Cards", true); } },
        { "NaviCircleBack", [](CheckoutViewController& screen) { screen.NaviCircleBack("Modes"); } },
    };
    for (const auto& builder : builders) {
        auto screen = std::make_shared<CountingScreen>();
        // Loading installs the gradient's back control first, so the later builders are checked
        // after they have replaced it, and setNavigationGradient is checked on its second run.
        show(screen);
        builder.build(*screen);
        const auto& items = screen->navigationItem().leftBarButtonItems();
        ASSERT_FALSE(items.empty()) << builder.builder;
        // The first item is the arrow in each case. Its name stays "Back" even when the text
        // beside it is "Cards" or "Modes".
        const auto seen = tarnwick::testing::AccessibleSeen::of(*items.front()->customView());
        EXPECT_EQ(seen.role, QAccessible::Button) << builder.builder;
        EXPECT_EQ(seen.name, "Back") << builder.builder;
    }
}

TEST_F(NavigationBackTest, SetNavigationColorGivesTheBarAGradient)
{
    auto screen = std::make_shared<StyledScreen>();
    const auto navigation = show(screen);
    // Removes the image that loading put there; otherwise the check below would pass even if
    // setNavigationColor did nothing.
    navigation->navigationBar().setBackgroundImage(std::nullopt);
    screen->setNavigationColor(Color::startColor, Color::endColor);
    ASSERT_TRUE(navigation->navigationBar().backgroundImage());
    EXPECT_EQ(navigation->navigationBar().backgroundImage()->size().width, 375);
}

} // namespace
