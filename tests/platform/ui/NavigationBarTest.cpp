/*
 * Checks how a navigation bar takes its default look, where it and its background sit, when it
 * offers a back button, and how bar items show a view or send an action; a toolbar case closes the
 * set. Two plain view controllers stand for the root and the pushed screen. Their navigation items
 * are changed and the result is read back from the bar. Where frames of bars or items are read,
 * the screen is shown or laid out first.
 */
#include "UiTestFixture.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ScreenDriver;
using tarnwick::platform::testing::UiTestFixture;

namespace {

class NavigationBarTest : public UiTestFixture {
protected:
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<ViewController> second = std::make_shared<ViewController>();
};

TEST_F(NavigationBarTest, NewBarsTakeTheAppearanceExistingOnesKeepTheirs)
{
    NavigationController before;
    // The defaults are taken when a bar is built, not when it is read. The first controller's bar
    // is not asked for until after these lines and still has no tint, so it was made along with
    // its controller.
    NavigationBar::appearance().barTintColor = Color::red();
    NavigationBar::appearance().titleTextAttributes = TextAttributes { { TextAttributeKey::foregroundColor, Color::white() } };
    NavigationController after;

    EXPECT_EQ(before.navigationBar().barTintColor(), std::nullopt);
    EXPECT_TRUE(before.navigationBar().titleTextAttributes().empty());
    EXPECT_EQ(after.navigationBar().barTintColor(), Color::red());
    EXPECT_EQ(std::get<Color>(after.navigationBar().titleTextAttributes().at(TextAttributeKey::foregroundColor)),
        Color::white());
    // The tint is stored apart from the view's own background colour, which stays unset.
    EXPECT_EQ(after.navigationBar().backgroundColor(), std::nullopt);
}

TEST_F(NavigationBarTest, AForegroundColourThatIsNoColourIsKeptAsSet)
{
    NavigationController navigation;
    // Attribute values are variants, so a string is accepted where a colour is usual and is not
    // converted. Code that reads one has to check the type first, as std::get<Color> would throw
    // here.
    navigation.navigationBar().setTitleTextAttributes({ { TextAttributeKey::foregroundColor, std::string("white") } });
    const auto& value = navigation.navigationBar().titleTextAttributes().at(TextAttributeKey::foregroundColor);
    EXPECT_FALSE(std::holds_alternative<Color>(value));
    EXPECT_EQ(std::get<std::string>(value), "white");
}

TEST_F(NavigationBarTest, TheBackgroundCoversTheStatusBarAndTheBar)
{
    auto navigation = std::make_shared<NavigationController>(root);
    driver.show(navigation);
    EXPECT_EQ(navigation->navigationBar().frame(), Rect(0, 44, 375, 44));
    // The bar starts below 44 of status bar and is 44 high, so the background has to run from 0 to
    // 88 to reach behind both.
    EXPECT_EQ(navigation->navigationBar().backgroundView()->frame(), Rect(0, 0, 375, 88));
}

TEST_F(NavigationBarTest, TheBackButtonShowsAboveTheRootUnlessHiddenOrReplacedAndPops)
{
    auto navigation = std::make_shared<NavigationController>(root);
    driver.show(navigation);
    auto& bar = navigation->navigationBar();
    EXPECT_EQ(bar.backButtonTitle(), std::nullopt);

    // The back button is named after the controller underneath, so the title goes on the root, not
    // on the pushed one.
    root->setTitle("Checkout");
    navigation->pushViewController(second, false);
    EXPECT_EQ(bar.topItem().get(), &second->navigationItem());
    EXPECT_EQ(bar.backButtonTitle(), "Checkout");

    second->navigationItem().setHidesBackButton(true);
    EXPECT_EQ(bar.backButtonTitle(), std::nullopt);
    // With the button hidden the tap is ignored and the second controller stays on top; the same
    // tap pops it once the button is back.
    bar.tapBackButton();
    EXPECT_EQ(navigation->topViewController(), second);

    second->navigationItem().setHidesBackButton(false);
    bar.tapBackButton();
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(NavigationBarTest, ACustomLeftItemShowsItsViewAtItsOwnSizeAndReplacesTheBackButton)
{
    auto navigation = std::make_shared<NavigationController>(root);
    navigation->pushViewController(second, false);
    driver.show(navigation);
    auto back = std::make_shared<View>(Rect(0, 0, 40, 40));
    second->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));
    // The item is set after the screen was shown, so layout runs again, controller first and then
    // bar, before the view's parent and frame are read.
    ScreenDriver::layout(*navigation);
    navigation->navigationBar().layoutIfNeeded();

    EXPECT_EQ(back->superview(), &navigation->navigationBar());
    EXPECT_EQ(back->frame().size, (Size { 40, 40 }));
    EXPECT_EQ(navigation->navigationBar().backButtonTitle(), std::nullopt);
}

TEST_F(NavigationBarTest, ADoneItemSendsItsActionToALiveTargetWhenEnabled)
{
    auto item = std::make_shared<BarButtonItem>(SystemItem::done);
    auto target = std::make_shared<int>(0);
    // The weak capture keeps the item from holding the target alive, so the reset below really
    // destroys it. The result of lock() is used unchecked, so the last send relies on the item not
    // running the action once the target is gone.
    item->setAction(target, "doneButtonAction", [target = std::weak_ptr(target)](BarButtonItem&) { ++*target.lock(); });
    EXPECT_EQ(item->title(), "Done");
    EXPECT_EQ(item->action(), "doneButtonAction");

    item->sendAction();
    item->setEnabled(false);
    item->sendAction();
    // Two sends but a count of 1, as the second came while the item was disabled.
    EXPECT_EQ(*target, 1);

    // Enabled again, so that only the lost target can be what stops the last send.
    item->setEnabled(true);
    target.reset();
    item->sendAction(); // the target is gone: nothing runs
}

TEST_F(NavigationBarTest, AToolbarWithAFlexibleSpacePutsDoneAtTheRightEnd)
{
    auto toolbar = std::make_shared<Toolbar>(Rect(0, 0, 320, 44));
    auto done = std::make_shared<BarButtonItem>(SystemItem::done);
    toolbar->setItems({ std::make_shared<BarButtonItem>(SystemItem::flexibleSpace), done });
    toolbar->layoutIfNeeded();
    // Two items give one subview: the flexible space takes up room without a view of its own.
    ASSERT_EQ(toolbar->subviews().size(), 1U);
    const auto& doneView = toolbar->subviews().front();
    // The item ends 8 short of the toolbar's right edge, at 312.
    EXPECT_DOUBLE_EQ(doneView->frame().maxX(), 320 - 8);
    EXPECT_GT(doneView->frame().width(), 0);
}

} // namespace
