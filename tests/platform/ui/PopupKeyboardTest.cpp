/*
 * Checks the keyboard and accessibility behaviour of a list that drops down from an opener button.
 * The test screen ties the list to its opener and shows it in open(), which moves the keyboard
 * into the list only if the opener had it. The fixture sends keys to the window and runs pending
 * work after each, so the checks see the settled result. Tests then look at whether the list is
 * hidden, which view has the keyboard and whether Escape got as far as the screen.
 */
#include "UiTestFixture.h"

#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <QAccessible>
#include <QWidget>
#include <Qt>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

// Titles count from 1 while rows count from 0, so row 2 reads "month 3".
class Months : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView&, int) override { return 12; }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell("month", path);
        cell->textLabel().setText("month " + std::to_string(path.row + 1));
        return cell;
    }
};

// "Before", then a line of "Month" (the opener of a list that drops down over "Covered") and "After", then
// "Pay". Opening the list from the keyboard puts the keyboard on its first row, as the card screen does.
// What Escape does on the screen itself is written into `log`.
class PopupScreen : public ViewController {
public:
    // The buttons are added in the order in which Tab is expected to visit them, and the list
    // comes last.
    void viewDidLoad() override
    {
        before = button("Before", Rect(20, 20, 335, 40));
        opener = button("Month", Rect(20, 100, 160, 44));
        after = button("After", Rect(195, 100, 160, 44));
        covered = button("Covered", Rect(20, 200, 160, 44));
        pay = button("Pay", Rect(20, 600, 335, 44));
        // The list starts at 100 + 44 = 144, the lower edge of its opener, and reaches down to
        // 344. That covers the button at 200 to 244, which Tab must not reach while the list is
        // open. At 40 a row, five of the twelve rows fit.
        list->setFrame(Rect(20, 144, 160, 200));
        list->setRowHeight(40);
        list->registerCell("month", [] { return std::make_shared<TableViewCell>("month"); });
        list->setDataSource(months);
        list->setHidden(true);
        // This link is what makes the list a popup of the button. The tests rely on it for closing
        // by Escape and Tab and for the combo box role.
        list->setPopupOpener(opener);
        view()->addSubview(list);
        opener->addAction("open", [this](Control&) { open(); });
    }

    // Returning true reports Escape as handled. The log entry lets a test tell an Escape that came
    // through to the screen from one that the list used up.
    bool accessibilityPerformEscape() override
    {
        log.push_back("screen's escape");
        return true;
    }

    void open()
    {
        // Where the keyboard was is read first, before showing the list or focusing a row can
        // change the answer.
        const bool fromKeyboard = opener->hasKeyboardFocus();
        list->setHidden(false);
        view()->bringSubviewToFront(list.get());
        // The rows are rebuilt before the first one is asked for below, as there may be no cell
        // for it until then.
        list->reloadData();
        if (fromKeyboard)
            list->cellForRow(IndexPath::forRow(0, 0))->takeKeyboardFocus();
    }

    // The buttons are null until viewDidLoad has run; the fixture shows the screen before any test
    // touches them.
    std::shared_ptr<Button> before, opener, after, covered, pay;
    std::shared_ptr<TableView> list = std::make_shared<TableView>();
    std::vector<std::string> log;

private:
    // Each button joins the view as it is made, so the order of calls is also the order of the
    // subviews.
    std::shared_ptr<Button> button(const std::string& title, Rect frame)
    {
        auto made = std::make_shared<Button>(frame);
        made->setTitle(title);
        view()->addSubview(made);
        return made;
    }

    std::shared_ptr<Months> months = std::make_shared<Months>();
};

class PopupKeyboardTest : public UiTestFixture {
protected:
    void SetUp() override
    {
        // Showing the screen loads its view and thereby creates the buttons. The window it returns
        // is where press() sends its keys.
        window = driver.show(screen);
        time->runUntilIdle();
    }

    void press(int key, int modifiers = 0)
    {
        InputDriver::key(*window, key, modifiers);
        time->runUntilIdle();
    }

    // The list open, the keyboard on its second row.
    void openFromTheKeyboard()
    {
        // A failed ASSERT in a helper leaves only the helper. The failure is recorded, but the
        // calling test carries on.
        ASSERT_TRUE(screen->opener->takeKeyboardFocus());
        press(Qt::Key_Return);
        ASSERT_FALSE(screen->list->isHidden());
        // Opening put the keyboard on row 0, so one Down brings it to row 1. Tests thus start from
        // inside the list, not from its edge.
        press(Qt::Key_Down);
        ASSERT_EQ(InputDriver::focusedView(), row(1));
    }

    // The cell is returned as a plain View pointer so that it compares directly with the focused
    // view.
    std::shared_ptr<View> row(int index) const { return screen->list->cellForRow(IndexPath::forRow(index, 0)); }

    std::shared_ptr<PopupScreen> screen = std::make_shared<PopupScreen>();
    std::shared_ptr<Window> window;
};

TEST_F(PopupKeyboardTest, EscapeClosesOnlyTheOpenListAndLeavesTheKeyboardOnItsOpener)
{
    openFromTheKeyboard();
    press(Qt::Key_Escape);
    EXPECT_TRUE(screen->list->isHidden());
    EXPECT_EQ(InputDriver::focusedView(), screen->opener);
    EXPECT_TRUE(screen->log.empty()) << "the screen did not hear Escape";

    // The same key pressed again shows the difference: the first Escape was used up by the list,
    // the second one finds it closed.
    press(Qt::Key_Escape);
    EXPECT_EQ(screen->log, (std::vector<std::string> { "screen's escape" })) << "with the list closed, Escape is the screen's";
}

TEST_F(PopupKeyboardTest, TabAndShiftTabCloseTheListAndMoveOnFromItsOpener)
{
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set. Both
    // moves are counted from the opener, although the keyboard was on a row: forward gives
    // "After", back gives "Before".
    const struct {
        int key;
        int modifiers;
        std::shared_ptr<Button> reached;
    } cases[] = { { Qt::Key_Tab, 0, screen->after }, { Qt::Key_Backtab, Qt::ShiftModifier, screen->before } };
    for (const auto& step : cases) {
        // Each pass opens the list afresh, which also shows that it can be opened again after Tab
        // has closed it.
        openFromTheKeyboard();
        press(step.key, step.modifiers);
        EXPECT_TRUE(screen->list->isHidden());
        EXPECT_EQ(InputDriver::focusedView(), step.reached) << step.reached->currentTitle().value_or("");
    }
}

// A list the pointer opened has the keys too: Escape and Tab close it, and Tab never walks into its rows or
// the controls under it.
TEST_F(PopupKeyboardTest, AListOpenedByThePointerClosesOnEscapeAndOnTab)
{
    ASSERT_TRUE(screen->before->takeKeyboardFocus());
    ASSERT_TRUE(ControlDriver::tap(*screen->opener));
    ASSERT_FALSE(screen->list->isHidden());
    press(Qt::Key_Escape);
    EXPECT_TRUE(screen->list->isHidden());
    EXPECT_TRUE(screen->log.empty());

    ASSERT_TRUE(ControlDriver::tap(*screen->opener));
    std::vector<View*> reached;
    // Four Tabs must give the opener, "After", "Covered" and "Pay" in turn. No row may turn up
    // among them, and "Covered" is reached because the list is closed by then.
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Tab);
        reached.push_back(InputDriver::focusedView().get());
    }
    EXPECT_TRUE(screen->list->isHidden());
    EXPECT_EQ(reached, (std::vector<View*> { screen->opener.get(), screen->after.get(), screen->covered.get(), screen->pay.get() }));
}

TEST_F(PopupKeyboardTest, TheOpenerOpensItsListOnEnterSpaceDownAndAltDown)
{
    const struct {
        int key;
        int modifiers;
        const char* name;
    } keys[] = { { Qt::Key_Return, 0, "Enter" }, { Qt::Key_Space, 0, "Space" }, { Qt::Key_Down, 0, "Down" },
        { Qt::Key_Down, Qt::AltModifier, "Alt+Down" } };
    for (const auto& key : keys) {
        // The keyboard goes back to the opener in each pass, and the Escape at the end closes the
        // list, so every key meets the same starting state.
        ASSERT_TRUE(screen->opener->takeKeyboardFocus());
        press(key.key, key.modifiers);
        EXPECT_FALSE(screen->list->isHidden()) << key.name;
        // The keyboard on the first row shows that open() saw the opener focused and took its
        // keyboard branch.
        EXPECT_EQ(InputDriver::focusedView(), row(0)) << key.name;
        press(Qt::Key_Escape);
    }
    ASSERT_TRUE(screen->after->takeKeyboardFocus());
    press(Qt::Key_Down);
    EXPECT_TRUE(screen->list->isHidden()) << "Down on a plain button opens nothing";
}

// The opener is a combo box named by its caption whose entry reaches a Linux screen reader, which reads no
// value text of ours: the entry rides in the description too, and its changes are told. A plain button
// keeps its description as it is.
TEST_F(PopupKeyboardTest, TheOpenerIsAComboBoxWithItsValue)
{
    // ownDescription is what the test sets, while description is what a screen reader should get
    // after the value has been worked in.
    struct Case {
        const char* name;
        std::shared_ptr<Button> view;
        std::string ownDescription;
        QAccessible::Role role;
        std::string description;
    };
    const Case cases[] {
        { "combo box", screen->opener, "", QAccessible::ComboBox, "month 3" },
        { "combo box with a description", screen->opener, "Valid thru", QAccessible::ComboBox, "Valid thru month 3" },
        { "plain button", screen->after, "", QAccessible::Button, "" },
    };
    for (const Case& seen : cases) {
        SCOPED_TRACE(seen.name);
        // The first two cases use the same button, so label, description and value are all set
        // anew to clear what the case before left.
        seen.view->setAccessibilityLabel("Expiry month");
        seen.view->setAccessibilityDescription(seen.ownDescription);
        seen.view->setAccessibilityValue("");
        // The listener is made after the value was emptied, so the change to "month 3" is the one
        // it is there to hear.
        AccessibilityEvents events;
        seen.view->setAccessibilityValue("month 3");
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(seen.view->widget());
        // This has to be an ASSERT, since the lines below go through the pointer.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), seen.role);
        EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "Expiry month");
        EXPECT_EQ(face->text(QAccessible::Value).toStdString(), "month 3");
        EXPECT_EQ(face->text(QAccessible::Description).toStdString(), seen.description);
        EXPECT_EQ(face->state().hasPopup, seen.role == QAccessible::ComboBox);
        // An event counts only if both its type and the name match, so events from other views do
        // not satisfy the checks.
        const auto told = [&events](QAccessible::Event type) {
            const auto& heard = events.heard();
            return std::any_of(heard.begin(), heard.end(), [type](const AccessibilityEvents::Heard& event) {
                return event.type == type && event.name == "Expiry month";
            });
        };
        EXPECT_TRUE(told(QAccessible::ValueChanged));
        // A description event is due only when the value altered the text. "Valid thru" becomes
        // "Valid thru month 3" and is told; the plain button's empty description stays empty and
        // is not.
        EXPECT_EQ(told(QAccessible::DescriptionChanged), seen.description != seen.ownDescription);
    }
}

} // namespace
