/*
 * Exercises the driver that shows a controller in a window, finds the controller on top and saves
 * the window as a picture. One test builds up a chain of presented and pushed controllers and asks
 * for the visible one as it grows. The other fills a window with a styled bar, an alert and a
 * toast, then reads the saved file back. Both start with no window shown, to pin down what the
 * static calls return then.
 */
#include "platform/testing/ScreenDriver.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Toast.h"
#include "platform/ui/View.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ScreenDriver;
using tarnwick::platform::testing::VirtualTime;

namespace {

TEST(ScreenDriver, FollowsPresentedControllersAndStackTopsToTheVisibleOne)
{
    // Declared before the driver and so destroyed after it, which keeps virtual time available
    // while the driver is torn down.
    VirtualTime time;
    ScreenDriver driver;
    EXPECT_EQ(ScreenDriver::visibleViewController(), nullptr);
    auto host = std::make_shared<ViewController>();
    driver.show(host);
    EXPECT_EQ(ScreenDriver::visibleViewController(), host);

    auto first = std::make_shared<ViewController>();
    auto second = std::make_shared<ViewController>();
    auto checkout = std::make_shared<NavigationController>(first);
    host->present(checkout, false);
    checkout->pushViewController(second, false);
    // The search goes from host to the checkout it presents, then to the top of that stack:
    // second, not first underneath it.
    EXPECT_EQ(ScreenDriver::visibleViewController(), second);
}

TEST(ScreenDriver, SavesAPictureOfTheKeyWindow)
{
    VirtualTime time;
    ScreenDriver driver;
    const QString path = QDir::temp().filePath("screen-driver-test.png");
    // A picture left by an earlier run would let the reading below succeed without anything having
    // been saved.
    QFile::remove(path);
    EXPECT_FALSE(ScreenDriver::savePng(path.toStdString()));

    auto root = std::make_shared<ViewController>();
    auto screen = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(root);
    navigation->pushViewController(screen, false);
    screen->setTitle("Payment");
    auto gradient = std::make_shared<GradientLayer>();
    gradient->setFrame(Rect(0, 0, 375, 88));
    gradient->setColors({ Color::rgba(0.1, 0.3, 0.8), Color::rgba(0.5, 0.1, 0.7) });
    // The points are fractions of the layer's size, so (0, 0) to (1, 0) runs the colours from left
    // to right.
    gradient->setStartPoint(Point { 0, 0 });
    gradient->setEndPoint(Point { 1, 0 });
    navigation->navigationBar().setBackgroundImage(Image::render(*gradient));
    navigation->navigationBar().setTitleTextAttributes({ { TextAttributeKey::foregroundColor, Color::white() } });
    auto back = std::make_shared<View>(Rect(0, 0, 40, 40));
    back->setBackgroundColor(Color::white().withAlphaComponent(0.5));
    screen->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));
    driver.show(navigation);
    auto alert = std::make_shared<AlertController>("Confirm", "Are you sure you want to cancel?");
    alert->addAction(std::make_shared<AlertAction>("OK", AlertActionStyle::defaultStyle));
    alert->addAction(std::make_shared<AlertAction>("Cancel", AlertActionStyle::cancel));
    screen->present(alert, false);
    Toast::show(*screen->view(), "No Internet Connection!");
    // Pending work runs before the picture is taken, so the window is drawn in a settled state.
    time->runUntilIdle();

    ASSERT_TRUE(ScreenDriver::savePng(path.toStdString()));
    const QImage image(path);
    // The picture has one pixel to a point: 375 is also the width given to the bar's gradient
    // above.
    EXPECT_EQ(image.width(), 375);
    EXPECT_EQ(image.height(), 812);
}

} // namespace
