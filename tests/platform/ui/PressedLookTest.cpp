/*
 * Holds a button down by pointer and by Space and compares pixels sampled from it before, during
 * and after. SetUp shows the screen and stores the resting picture; the pointer test measures
 * against that, while the keyboard test takes its own reference once Tab has moved the focus. Both
 * also read the tap counter, so an action that fires too early or not at all fails as well.
 */
#include "UiTestFixture.h"

#include "platform/testing/InputDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QWidget>
#include <Qt>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

// "Pay" on the bar's blue, as the payment screens show it; `paid` counts its taps.
class PayBar : public ViewController {
public:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Color::rgba(53 / 255.0, 135 / 255.0, 217 / 255.0));
        pay = std::make_shared<Button>(Rect(100, 300, 175, 50));
        pay->setTitle("Pay");
        pay->addAction("btnPay:", [this](Control&) { ++paid; });
        view()->addSubview(pay);
    }

    std::shared_ptr<Button> pay;
    int paid = 0;
};

class PressedLookTest : public UiTestFixture {
protected:
    void SetUp() override
    {
        window = driver.show(screen);
        // Queued work finishes first, or the reference picture could catch the button before it
        // has settled.
        time->runUntilIdle();
        unpressed = look();
    }

    // The button's middle left stretch, clear of its title and of the focus mark.
    QImage look() const
    {
        // The grab covers x 12 to 31 and y 20 to 29 of the 175 by 50 button. Both pictures need
        // one pixel format because QImage's == treats differing formats as unequal.
        return screen->pay->widget()->grab(QRect(12, 20, 20, 10)).toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::shared_ptr<PayBar> screen = std::make_shared<PayBar>();
    std::shared_ptr<Window> window;
    QImage unpressed;
};

TEST_F(PressedLookTest, AButtonLooksPressedWhileThePointerHoldsItInside)
{
    const Point middle { 87, 25 };
    InputDriver::press(*screen->pay, middle);
    EXPECT_TRUE(screen->pay->isHighlighted());
    EXPECT_NE(look(), unpressed) << "held: it shows it";
    // At y 120 the pointer is below the 50-point-high button, though it is still held down.
    InputDriver::moveTo(*screen->pay, Point { 87, 120 });
    EXPECT_EQ(look(), unpressed) << "the pointer left it";
    InputDriver::moveTo(*screen->pay, middle);
    EXPECT_NE(look(), unpressed) << "and came back";
    EXPECT_EQ(screen->paid, 0);
    InputDriver::release(*screen->pay, middle);
    EXPECT_EQ(look(), unpressed) << "let go";
    EXPECT_EQ(screen->paid, 1);
}

TEST_F(PressedLookTest, SpaceHeldOnAFocusedButtonShowsItPressedAndActsWhenLetGo)
{
    InputDriver::tab(*window);
    ASSERT_EQ(InputDriver::focusedView(), screen->pay);
    // Taken after Tab, so that later differences come from the key alone and not from gaining the
    // focus.
    const QImage focused = look();
    InputDriver::keyDown(*window, Qt::Key_Space);
    EXPECT_TRUE(screen->pay->isHighlighted());
    EXPECT_NE(look(), focused) << "held: it shows it";
    EXPECT_EQ(screen->paid, 0) << "nothing yet";
    InputDriver::keyUp(*window, Qt::Key_Space);
    EXPECT_EQ(look(), focused) << "let go";
    EXPECT_EQ(screen->paid, 1);
}

} // namespace
