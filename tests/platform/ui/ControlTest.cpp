/*
 * Tests how taps reach action methods, and how a button's look follows its state. Actions are
 * attached to a control under a name and a control event, then fired in one of three ways:
 * sendActions, ControlDriver, or Qt mouse events made by sendMouse and sent to the control's
 * widget. Handlers mostly append to a list of strings, so one comparison checks which ran, how
 * often and in what order. Tap recognisers on plain views are put through the same mouse events
 * and driver.
 */
#include "platform/testing/ControlDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ControlDriver;

namespace {

// A screen with action methods; a subclass overrides one of them.
class Screen {
public:
    virtual ~Screen() = default;
    virtual void btnPay(Control&) { calls.push_back("Screen.btnPay"); }
    void btnCancel() { calls.push_back("Screen.btnCancel"); }
    void backTapped(TapGestureRecognizer&) { calls.push_back("Screen.back"); }
    std::vector<std::string> calls;
};

class CardScreen : public Screen {
public:
    void btnPay(Control&) override { calls.push_back("CardScreen.btnPay"); }
};

void sendMouse(QWidget* widget, QEvent::Type type, QPointF at)
{
    // A release reports the left button as its cause but no longer among the buttons held; a press
    // reports it as both.
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack and callers can
    // check the result on the next line.
    QCoreApplication::sendEvent(widget, &event);
}

TEST(Control, ActionsRunInTheOrderAttachedOnceEachAndOverridesWin)
{
    auto screen = std::make_shared<CardScreen>();
    auto button = std::make_shared<Button>(Rect(0, 0, 100, 44));
    // The pointer names Screen's method, but btnPay is virtual, so the call lands in CardScreen's
    // override.
    button->addTarget(screen, &Screen::btnPay, "btnPay:");
    button->addTarget(screen, &Screen::btnCancel, "btnCancel:");
    // Same target, name and event as the first, so it adds nothing and btnPay keeps its first
    // place.
    button->addTarget(screen, &Screen::btnPay, "btnPay:");
    button->addAction("own", [&](Control& sender) { screen->calls.push_back(&sender == button.get() ? "own" : "?"); });

    EXPECT_EQ(button->actions(screen.get(), ControlEvent::touchUpInside), (std::vector<std::string> { "btnPay:", "btnCancel:" }));
    EXPECT_TRUE(ControlDriver::tap(*button));
    EXPECT_EQ(screen->calls, (std::vector<std::string> { "CardScreen.btnPay", "Screen.btnCancel", "own" }));

    screen->calls.clear();
    button->removeTarget(screen.get(), "btnCancel:", ControlEvent::touchUpInside);
    // Nothing is attached for valueChanged, so this adds no entry to `calls`.
    button->sendActions(ControlEvent::valueChanged);
    button->sendActions(ControlEvent::touchUpInside);
    EXPECT_EQ(screen->calls, (std::vector<std::string> { "CardScreen.btnPay", "own" }));
}

TEST(Control, TargetsAreHeldWeakly)
{
    auto button = std::make_shared<Button>(Rect(0, 0, 100, 44));
    int ran = 0;
    {
        auto screen = std::make_shared<Screen>();
        // The handler captures only `ran`, not the screen, so nothing in it would stop it from
        // running after the block; that `ran` stays 0 comes from the target having expired.
        button->addTarget(screen, "btnPay:", [&ran](Control&) { ++ran; });
    }
    button->sendActions(ControlEvent::touchUpInside);
    EXPECT_EQ(ran, 0);
}

TEST(Control, PressAndReleaseOnTheWidgetMakeATapOnlyInsideAndWhenEnabled)
{
    auto button = std::make_shared<Button>(Rect(0, 0, 100, 44));
    std::vector<std::string> events;
    button->addAction("down", [&](Control&) { events.push_back("down"); }, ControlEvent::touchDown);
    button->addAction("up", [&](Control&) { events.push_back("up"); });
    button->addAction("outside", [&](Control&) { events.push_back("outside"); }, ControlEvent::touchUpOutside);

    sendMouse(button->widget(), QEvent::MouseButtonPress, { 10, 10 });
    EXPECT_TRUE(button->isHighlighted());
    sendMouse(button->widget(), QEvent::MouseButtonRelease, { 10, 10 });
    sendMouse(button->widget(), QEvent::MouseButtonPress, { 10, 10 });
    // x = 300 lies outside the 100-wide button, so this release counts as touchUpOutside rather
    // than a tap.
    sendMouse(button->widget(), QEvent::MouseButtonRelease, { 300, 10 });
    button->setEnabled(false);
    sendMouse(button->widget(), QEvent::MouseButtonPress, { 10, 10 });
    sendMouse(button->widget(), QEvent::MouseButtonRelease, { 10, 10 });
    EXPECT_FALSE(ControlDriver::tap(*button));
    EXPECT_EQ(events, (std::vector<std::string> { "down", "up", "down", "outside" }));
}

TEST(Control, ButtonShowsTheValuesOfItsState)
{
    const auto checked = Image::named("checkbox_check");
    const auto unchecked = Image::named("checkbox_uncheck");
    auto button = std::make_shared<Button>(Rect(0, 0, 200, 44));
    button->setTitle("Save");
    button->setTitleColor(Color::red());
    button->setImage(unchecked);
    button->setImage(checked, ControlState::selected);
    button->setTitleColor(Color::blue(), ControlState::highlighted);

    struct Case {
        std::function<void()> change;
        ControlState state;
        std::optional<Image> image;
        Color titleColor;
    };
    // The changes pile up on the one button and are not undone, so the order of the cases matters:
    // highlighted is expected to win over selected, and disabled over both. A state without a
    // value of its own falls back to normal's, which is why the highlighted button shows the
    // unchecked image again, and the disabled title is normal's red at half strength.
    const std::vector<Case> cases {
        { [] {}, ControlState::normal, unchecked, Color::red() },
        { [&] { button->setSelected(true); }, ControlState::selected, checked, Color::red() },
        { [&] { button->setHighlighted(true); }, ControlState::highlighted, unchecked, Color::blue() },
        { [&] { button->setEnabled(false); }, ControlState::disabled, unchecked, Color::red().withAlphaComponent(0.5) },
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(button->state(), c.state);
        EXPECT_EQ(button->currentImage(), c.image);
        EXPECT_EQ(button->imageView().image(), c.image);
        EXPECT_EQ(button->titleLabel().text(), "Save");
        EXPECT_EQ(button->titleLabel().textColor(), c.titleColor);
    }
    EXPECT_GT(button->titleLabel().frame().minX(), button->imageView().frame().maxX()) << "image, then title";
}

TEST(Control, TapRecognisersSeeTapsOnTheirViewAndItsPassiveContent)
{
    auto screen = std::make_shared<Screen>();
    auto back = std::make_shared<View>(Rect(0, 0, 40, 40));
    auto arrow = std::make_shared<ImageView>(Rect(7, 7, 26, 26));
    auto inner = std::make_shared<View>(Rect(0, 0, 10, 10));
    back->addSubview(arrow);
    back->addSubview(inner);
    auto recognizer = std::make_shared<TapGestureRecognizer>();
    recognizer->addTarget(screen, &Screen::backTapped, "backButtonAction");
    back->addGestureRecognizer(recognizer);
    EXPECT_EQ(recognizer->view(), back.get());

    // The release is one unit away from the press and still counts as a tap.
    sendMouse(back->widget(), QEvent::MouseButtonPress, { 20, 20 });
    sendMouse(back->widget(), QEvent::MouseButtonRelease, { 21, 20 });
    // A plain subview passes the press up to the recogniser's view, as Qt propagates it.
    sendMouse(inner->widget(), QEvent::MouseButtonPress, { 2, 2 });
    sendMouse(inner->widget(), QEvent::MouseButtonRelease, { 2, 2 });
    EXPECT_TRUE(ControlDriver::tapRecognizer(*back));
    // One entry each from the tap on `back`, the tap on `inner` and the driver's tap.
    EXPECT_EQ(screen->calls, (std::vector<std::string>(3, "Screen.back")));

    back->removeGestureRecognizer(recognizer.get());
    EXPECT_EQ(recognizer->view(), nullptr);
    EXPECT_FALSE(ControlDriver::tapRecognizer(*back));
}

} // namespace
