/*
 * Shows toasts on a 375 by 812 screen and moves virtual time forward to see when they go away. The
 * fixture puts a plain screen up before each test, and the tests look for the toast through
 * ScreenDriver::currentToast(), which gives null when none is shown. Time moves only when a test
 * advances it, so each end is checked just before and right at its moment.
 */
#include "UiTestFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ToastView.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ScreenDriver;
using tarnwick::platform::testing::UiTestFixture;

namespace {

class ToastTest : public UiTestFixture {
protected:
    ToastTest() { driver.show(screen); }

    View& view() { return *screen->view(); }

    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
};

TEST_F(ToastTest, ShowsAtTheBottomForThreeSecondsByDefault)
{
    Toast::show(view(), "No Internet Connection!");
    const auto toast = ScreenDriver::currentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->message(), "No Internet Connection!");
    EXPECT_EQ(toast->title(), std::nullopt);
    // Centred across the width at 187.5, with the lower edge 10 above the bottom, at 802.
    EXPECT_DOUBLE_EQ(toast->center().x, 375.0 / 2);
    EXPECT_DOUBLE_EQ(toast->frame().maxY(), 812 - 10);

    time->advance(2.9);
    EXPECT_NE(ScreenDriver::currentToast(), nullptr);
    time->advance(0.1);
    EXPECT_EQ(ScreenDriver::currentToast(), nullptr);
}

TEST_F(ToastTest, TakesTheCallersDurationPositionAndTitle)
{
    struct Case {
        // Kept as a function so that each toast starts its time on its own turn in the loop, after
        // the one before has run out.
        std::function<void()> show;
        Point center;
    };
    const Point point { 375.0 / 2, 812 - 80 };
    const Case cases[] = {
        { [&] { Toast::show(view(), "Sorry", 5, ToastPosition::center, "Oops"); }, { 375.0 / 2, 406 } },
        { [&] { Toast::show(view(), "Sorry", 5, point, "Oops"); }, point },
    };
    for (const auto& item : cases) {
        item.show();
        const auto toast = ScreenDriver::currentToast();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->center(), item.center);
        EXPECT_EQ(toast->title(), "Oops");
        time->advance(4.9);
        EXPECT_NE(ScreenDriver::currentToast(), nullptr);
        time->advance(0.1);
        EXPECT_EQ(ScreenDriver::currentToast(), nullptr);
    }
}

TEST_F(ToastTest, ANewToastReplacesTheShownOneAndKeepsItsOwnTime)
{
    Toast::show(view(), "first");
    time->advance(2);
    Toast::show(view(), "second");
    EXPECT_EQ(ScreenDriver::currentToast()->message(), "second");
    EXPECT_EQ(view().subviews().size(), 1U);
    time->advance(1.5); // the first one's time is up; the second stays
    ASSERT_NE(ScreenDriver::currentToast(), nullptr);
    // The second toast began at 2 and has its full three seconds: 2 + 1.5 + 1.5 = 5.
    time->advance(1.5);
    EXPECT_EQ(ScreenDriver::currentToast(), nullptr);
}

TEST_F(ToastTest, ATapTakesItAway)
{
    Toast::show(view(), "tap me");
    const auto center = ScreenDriver::currentToast()->center();
    EXPECT_TRUE(ScreenDriver::touch(center));
    EXPECT_EQ(ScreenDriver::currentToast(), nullptr);
    // The toast's original time runs out after the tap has removed it, and that must do no harm.
    time->advance(3);
}

TEST_F(ToastTest, AScreenGoneWhileItsToastIsTimedIsNotTouched)
{
    auto navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    driver.show(navigation);
    auto pushed = std::make_shared<ViewController>();
    navigation->pushViewController(pushed, false);
    Toast::show(*pushed->view(), "leaving");
    std::weak_ptr<ViewController> weak = pushed;
    // The test gives up its own reference first, so after the pop the weak pointer shows whether
    // the toast or its timer still keeps the screen alive.
    pushed.reset();
    navigation->popViewController(false);
    EXPECT_TRUE(weak.expired());
    // The toast's end falls due when its screen is already destroyed.
    time->advance(3);
    EXPECT_EQ(ScreenDriver::currentToast(), nullptr);
}

} // namespace
