/*
 * Follows the keyboard focus through a navigation stack, and through panels and toasts laid over a
 * screen. The fixture shows a stack with one form in an active window; tests change the stack or
 * the views, then compare the focused view, the focus mark, the accessibility events and the
 * buttons' logs. These have to agree, since a screen reader hears the events while keys go to the
 * focused view. The toast tests build on the same fixture with "Pay" focused and covered, and one
 * of them measures the ring's contrast in pixels.
 */
#include "UiTestFixture.h"

#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QWidget>
#include <Qt>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

using Log = std::vector<std::string>;

// A screen with "Help" at the top, a field, and a small "Pay" further down; what its buttons hear goes
// into `log`. It may take the keyboard into its field as it appears, as a screen asking for a CVV can.
class FormScreen : public ViewController {
public:
    explicit FormScreen(bool editsOnAppearing = false)
        : editsOnAppearing_(editsOnAppearing)
    {
        // Without a Back button in the bar, the first control of a pushed form is its own "Help";
        // with one, Back would get the keyboard first, as it does for the named screens further
        // down.
        navigationItem().setHidesBackButton(true, false);
    }

    void viewDidLoad() override
    {
        help = addButton("Help", Rect(20, 80, 300, 44));
        field = std::make_shared<TextField>(Rect(20, 160, 300, 40));
        view()->addSubview(field);
        pay = addButton("Pay", Rect(150, 400, 60, 30));
    }

    void viewDidAppear(bool) override
    {
        // The field exists by now, since the view loads before it appears. Taking the keyboard
        // here competes with the focus a push hands out, which is the case the flag is for.
        if (editsOnAppearing_)
            field->becomeFirstResponder();
    }

    Log log;
    std::shared_ptr<Button> help;
    std::shared_ptr<TextField> field;
    std::shared_ptr<Button> pay;

private:
    std::shared_ptr<Button> addButton(const std::string& title, Rect frame)
    {
        auto button = std::make_shared<Button>(frame);
        button->setTitle(title);
        button->setTitleColor(Color::black());
        button->addAction("tap", [this, title](Control&) { log.push_back(title); });
        view()->addSubview(button);
        return button;
    }

    bool editsOnAppearing_;
};

// How many objects the accessibility layer reports as focused under `face`.
int focusedObjects(QAccessibleInterface* face)
{
    // A missing interface counts as nothing focused, which also lets the recursion pass on
    // whatever child() returns without checking it.
    if (!face)
        return 0;
    // The object's own state is added to the sums of its children, so a container and a button
    // that both claim the focus give 2 and not 1.
    int count = face->state().focused ? 1 : 0;
    for (int i = 0; i < face->childCount(); ++i)
        count += focusedObjects(face->child(i));
    return count;
}

class ScreenFocusTest : public UiTestFixture {
protected:
    void SetUp() override
    {
        window = showActive(navigation);
    }

    QImage picture() const { return window->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // navigation takes this as its root in its own initializer, so it has to be declared first.
    std::shared_ptr<FormScreen> first = std::make_shared<FormScreen>();
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(first);
    std::shared_ptr<Window> window;
};

TEST_F(ScreenFocusTest, APushedScreenStartsWithTheKeyboardOnItsFirstControl)
{
    first->pay->takeKeyboardFocus();
    const auto next = std::make_shared<FormScreen>();
    navigation->pushViewController(next, true);
    EXPECT_EQ(InputDriver::focusedView(), next->help);
    EXPECT_TRUE(InputDriver::showsFocusMark(*next->help));
    EXPECT_EQ(focusedObjects(QAccessible::queryAccessibleInterface(window->widget())), 1) << "one object says it has the focus";
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(next->help->widget())->state().focused);
    // The focused view alone would not prove where keys go; Enter has to arrive at the new
    // screen's "Help" and not at "Pay" on the form beneath.
    InputDriver::key(*window, Qt::Key_Return);
    EXPECT_EQ(next->log, (Log { "Help" })) << "the next key acts there";

    const auto editing = std::make_shared<FormScreen>(true);
    navigation->pushViewController(editing, true);
    EXPECT_EQ(InputDriver::focusedView(), editing->field) << "a screen that took the keyboard itself keeps it";
    EXPECT_TRUE(editing->field->isFirstResponder());

    navigation->popViewController(true);
    EXPECT_EQ(InputDriver::focusedView(), next->help) << "a screen a pop brings back gets its control back";
}

// A screen whose only control waits for something before it can be pressed, as the UPI collect screen's
// Cancel waits for the gateway's answer.
class WaitingScreen : public ViewController {
public:
    WaitingScreen() { navigationItem().setHidesBackButton(true, false); }
    void viewDidLoad() override
    {
        cancel = std::make_shared<Button>(Rect(20, 600, 300, 44));
        cancel->setTitle("Cancel");
        // Disabled before it joins the view, so the screen has no control to offer at the moment
        // it appears.
        cancel->setEnabled(false);
        view()->addSubview(cancel);
    }
    std::shared_ptr<Button> cancel;
};

TEST_F(ScreenFocusTest, AScreenWithNoControlYetGetsTheKeyboardOnItsFirstOneWhenItComes)
{
    first->pay->takeKeyboardFocus();
    const auto waiting = std::make_shared<WaitingScreen>();
    navigation->pushViewController(waiting, true);
    EXPECT_EQ(InputDriver::focusedView(), navigation->view()) << "it rests on the screen itself, not on Pay under it";
    EXPECT_EQ(FocusRing::marked(), nullptr) << "and no focus mark shows";
    // Enabling the button is enough to move the keyboard to it; no key is pressed and no focus is
    // requested in between.
    waiting->cancel->setEnabled(true);
    EXPECT_EQ(InputDriver::focusedView(), waiting->cancel);
    EXPECT_TRUE(InputDriver::showsFocusMark(*waiting->cancel));

    waiting->cancel->setEnabled(false);
    navigation->popViewController(true);
    ASSERT_EQ(InputDriver::focusedView(), first->pay) << "a pop brought back the control that had it";
    // "Help" comes before "Pay" in the form, so if enabling a control always gave the keyboard to
    // the first one, it would move here. It may do so only while no control holds it.
    first->help->setEnabled(false);
    first->help->setEnabled(true);
    EXPECT_EQ(InputDriver::focusedView(), first->pay) << "a control enabled elsewhere takes nothing from it";
}

// A screen of a stack with a Back to the one below and buttons of its own names, as the mode chooser's rows
// and the UPI screen's Pay.
class NamedScreen : public ViewController {
public:
    // With `close`, the screen's own button in the bar takes the place of Back, as the checkout's screens do.
    explicit NamedScreen(std::vector<std::string> names, std::string close = {})
        : names_(std::move(names))
        , close_(std::move(close))
    {
    }
    void viewDidLoad() override
    {
        if (!close_.empty()) {
            const auto item = std::make_shared<BarButtonItem>(close_, BarButtonItemStyle::plain);
            // shared_from_this works here because a shared_ptr already owns the screen when its
            // view loads. The navigation controller is looked up at the tap, when the screen is on
            // a stack.
            item->setAction(shared_from_this(), "close", [this](BarButtonItem&) { navigationController()->popViewController(true); });
            navigationItem().setLeftBarButtonItem(item);
        }
        // Rows are 44 high and start 60 apart, which leaves gaps of 16: for the chooser, "Card" is
        // at 80 and "UPI" at 140.
        double y = 80;
        for (const auto& name : names_) {
            buttons.push_back(addButton(*view(), name, Rect(20, y, 300, 44), log));
            y += 60;
        }
    }
    Log log;
    std::vector<std::shared_ptr<Button>> buttons;

private:
    std::vector<std::string> names_;
    std::string close_;
};

// A screen reader follows the focus events: once a screen starts to go, none names what goes with it (its
// controls, a Back that hides), and the last names the control that has the keyboard.
TEST_F(ScreenFocusTest, AsTheStackChangesTheLastFocusToldIsTheControlThatGetsTheKeyboard)
{
    const auto modes = std::make_shared<NamedScreen>(Log { "Card", "UPI" });
    const auto upi = std::make_shared<NamedScreen>(Log { "Pay" });
    const auto bank = std::make_shared<NamedScreen>(Log { "Open bank" });
    const auto other = std::make_shared<NamedScreen>(Log { "Other bank" });
    const auto signIn = std::make_shared<NamedScreen>(Log { "Sign in" }, "Close");
    navigation->setViewControllers({ modes }, false);
    // Back's accessible name. It serves both as the expected holder of the keyboard and, where
    // Back goes away, as a name that must not be heard.
    const std::string back = "\u2039 Back";
    struct Change {
        const char* name;
        // The control the keyboard is put on first, when not where the last change left it.
        NamedScreen* screen;
        std::size_t button;
        std::function<void()> change;
        // Names that must not be told during the change, because their controls are leaving; told
        // is the name that has to come last.
        Log going;
        std::string told;
    };
    // The rows are one continuous story and cannot be reordered: each starts from the stack and
    // the focus the previous one left. The first push leaves the chooser with "UPI" remembered, so
    // the later pop to the chooser expects "UPI". Likewise "Pay" had the keyboard when the bank
    // was pushed, so popping the bank gives it back to "Pay". The Enter rows depend on Back or
    // "Close" having been focused by the push before them.
    const Change changes[] = {
        { "push UPI from the chooser", modes.get(), 1, [&] { navigation->pushViewController(upi, true); },
            { "Card", "UPI" }, back },
        { "push the bank from Pay", upi.get(), 0, [&] { navigation->pushViewController(bank, true); }, { "Pay" },
            back },
        { "pop with Back", nullptr, 0, [&] { InputDriver::key(*window, Qt::Key_Return); }, { "Open bank" }, "Pay" },
        { "push the bank again", nullptr, 0, [&] { navigation->pushViewController(bank, true); }, { "Pay" },
            back },
        { "pop to the chooser", bank.get(), 0, [&] { navigation->popToRootViewController(true); },
            { "Open bank", back }, "UPI" },
        { "push UPI again", nullptr, 0, [&] { navigation->pushViewController(upi, true); }, { "Card", "UPI" }, back },
        { "push a screen with its own Close while Back has it", nullptr, 0,
            [&] { navigation->pushViewController(signIn, true); }, { "Pay", back }, "Close" },
        { "pop with its own Close", nullptr, 0, [&] { InputDriver::key(*window, Qt::Key_Return); },
            { "Sign in", "Close" }, back },
        { "pop to the chooser with Back", nullptr, 0, [&] { InputDriver::key(*window, Qt::Key_Return); },
            { "Pay", back }, "UPI" },
        { "replace the stack", modes.get(), 0, [&] { navigation->setViewControllers({ other }, true); },
            { "Card", "UPI" }, "Other bank" },
    };
    for (const auto& change : changes) {
        // Done before the recorder exists, so the event for this first placement is not mistaken
        // for one told during the change. A null screen leaves the focus alone and its button
        // index is unused.
        if (change.screen)
            ASSERT_TRUE(change.screen->buttons.at(change.button)->takeKeyboardFocus()) << change.name;
        AccessibilityEvents events;
        change.change();
        QCoreApplication::processEvents();
        Log told;
        for (const auto& heard : events.heard()) {
            if (heard.type == QAccessible::Focus)
                told.push_back(heard.name);
        }
        // Stops the test here, since calling back() on an empty vector below would be undefined.
        ASSERT_FALSE(told.empty()) << change.name;
        EXPECT_EQ(told.back(), change.told) << change.name;
        for (const auto& going : change.going)
            EXPECT_EQ(std::count(told.begin(), told.end(), going), 0) << change.name << ": " << going;
        // The events say what a screen reader was told; this compares it with the view that really
        // holds the keyboard, so the two cannot drift apart unnoticed.
        const auto holder = InputDriver::focusedView();
        ASSERT_TRUE(holder) << change.name;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(holder->widget())->text(QAccessible::Name).toStdString(),
            change.told)
            << change.name;
    }
}

// A panel laid over part of the screen, as a list to choose a bank from is opened over the screen's own
// controls: it has a "Close" of its own, or no control at all (a loading box).
std::shared_ptr<View> addPanel(ViewController& screen, Rect frame, bool withClose, Log& log)
{
    auto panel = std::make_shared<View>(frame);
    panel->setBackgroundColor(Color::white());
    if (withClose) {
        auto close = std::make_shared<Button>(Rect(10, 10, 100, 40));
        close->setTitle("Close");
        // The log is captured by reference, so it has to live as long as the panel's button can be
        // pressed.
        close->addAction("tap", [&log](Control&) { log.push_back("Close"); });
        panel->addSubview(close);
    }
    // Hidden before it is added, so that adding it changes no focus. The tests then choose the
    // moment it appears.
    panel->setHidden(true);
    screen.view()->addSubview(panel);
    return panel;
}

TEST_F(ScreenFocusTest, APanelLaidOverTheFocusedControlTakesTheKeyboardUntilItCloses)
{
    first->pay->takeKeyboardFocus();
    // "Pay" spans y 400 to 430, so this panel at 300 to 600 covers it. Only the lack of a control
    // of its own keeps the keyboard where it is.
    const auto loading = addPanel(*first, Rect(0, 300, 375, 300), false, first->log);
    loading->setHidden(false);
    EXPECT_EQ(InputDriver::focusedView(), first->pay) << "a panel with no control leaves it where it is";
    loading->setHidden(true);

    // This one has a "Close" but starts at y 500, below the end of "Pay" at 430, so the two do not
    // overlap.
    const auto aside = addPanel(*first, Rect(0, 500, 375, 100), true, first->log);
    aside->setHidden(false);
    EXPECT_EQ(InputDriver::focusedView(), first->pay) << "a panel beside the focused control takes nothing";
    aside->setHidden(true);

    // The same frame as the loading panel, now with a button: covering the focused control and
    // having somewhere to put the keyboard are both needed for it to move.
    const auto picker = addPanel(*first, Rect(0, 300, 375, 300), true, first->log);
    picker->setHidden(false);
    ASSERT_NE(InputDriver::focusedView(), first->pay) << "the covered control keeps no keyboard";
    EXPECT_EQ(InputDriver::focusedView(), picker->subviews().front());
    InputDriver::key(*window, Qt::Key_Return);
    EXPECT_EQ(first->log, (Log { "Close" }));
    // "Close" only logs its tap, so the panel is hidden by hand, and that is what returns the
    // keyboard.
    picker->setHidden(true);
    EXPECT_EQ(InputDriver::focusedView(), first->pay) << "closed, it gives the keyboard back";

    picker->removeFromSuperview();
    // Index 0 is the bottom of the sibling order. The frame still overlaps "Pay", but the panel
    // now lies behind it, so stacking order counts as well as geometry.
    first->view()->insertSubview(picker, 0);
    picker->setHidden(false);
    EXPECT_EQ(InputDriver::focusedView(), first->pay) << "under the screen's controls it covers nothing";
    first->view()->bringSubviewToFront(picker.get());
    EXPECT_EQ(InputDriver::focusedView(), picker->subviews().front()) << "brought to the front, it does";
}

// A toast laid over the focused "Pay", as the correction toast lies over Pay Now.
class ToastOverFocusTest : public ScreenFocusTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: it shows the window in which "Pay" can take the
        // keyboard and over which the toast is laid.
        ScreenFocusTest::SetUp();
        first->pay->takeKeyboardFocus();
        // Centred on "Pay", whose frame of (150, 400, 60, 30) puts its centre at (180, 415) in the
        // same view the toast is added to.
        Toast::show(*first->view(), "Please enter a valid CVV number", Toast::defaultDuration, first->pay->center());
        ASSERT_NE(Toast::find(*first->view()), nullptr);
    }
};

TEST_F(ToastOverFocusTest, EnterAndSpaceStillPressTheFocusedControl)
{
    InputDriver::key(*window, Qt::Key_Return);
    EXPECT_EQ(first->log, (Log { "Pay" }));
    // Space is split into its two halves, because the button shows itself pressed on the way down
    // and acts on the way up, which adds the second "Pay".
    InputDriver::keyDown(*window, Qt::Key_Space);
    EXPECT_TRUE(first->pay->isHighlighted());
    InputDriver::keyUp(*window, Qt::Key_Space);
    EXPECT_EQ(first->log, (Log { "Pay", "Pay" }));
    // One step back and one forward has to return to "Pay", which fails if the toast entered the
    // Tab order or hid "Pay" from it.
    InputDriver::backtab(*window);
    InputDriver::tab(*window);
    EXPECT_EQ(InputDriver::focusedView(), first->pay) << "Tab still reaches it";
    EXPECT_NE(Toast::find(*first->view()), nullptr) << "and the toast stays its time";

    // Pointer and keyboard differ on purpose: the click goes to what lies on top at that point, so
    // the log stays at two entries.
    InputDriver::click(*first->pay);
    EXPECT_EQ(first->log, (Log { "Pay", "Pay" })) << "a click lands on the toast, as before";
    EXPECT_EQ(Toast::find(*first->view()), nullptr) << "and takes it away";
}

// Along the top side of the ring (2 points inside Pay's edge), the picture with Pay focused against the
// same picture with the focus elsewhere: the ring shows 3:1 over the toast.
TEST_F(ToastOverFocusTest, TheFocusRingShowsAboveTheToast)
{
    // Colour channels are made linear before they are weighted, so that the sum follows perceived
    // brightness: black gives 0 and white gives 1.
    const auto luminance = [](QColor color) {
        const auto linear = [](double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const auto contrast = [&](QColor a, QColor b) {
        // Sorting the two makes the ratio at least 1 whichever colour comes first; black against
        // white gives 1.05 / 0.05, or 21. minmax over a braced list returns values, so the
        // bindings do not refer to expired temporaries.
        const auto [dark, light] = std::minmax({ luminance(a), luminance(b) });
        return (light + 0.05) / (dark + 0.05);
    };
    ASSERT_TRUE(InputDriver::showsFocusMark(*first->pay));
    const QImage focused = picture();
    // The focus goes to "Help", far above the row sampled below, so its own ring cannot disturb
    // the comparison.
    first->help->takeKeyboardFocus();
    const QImage unfocused = picture();

    // The pictures show the whole window, so the button's corner has to be expressed in window
    // coordinates before it can pick pixels.
    const Point corner = first->pay->convert(Point {}, window.get());
    const int y = int(corner.y) + 2;
    int standingOut = 0;
    int along = 0;
    // Eight points are left out at either end to stay clear of the ring's corners. For the
    // 60-point-wide "Pay" that leaves 44 pixels, so the equality below cannot hold by comparing
    // nothing.
    for (int x = int(corner.x) + 8; x < int(corner.x + first->pay->bounds().width()) - 8; ++x, ++along)
        standingOut += contrast(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3 ? 1 : 0;
    EXPECT_EQ(standingOut, along);
}

} // namespace
