/*
 * Checks what a screen reader is given by the toolkit: which objects it reaches in Qt's
 * accessibility tree, which names, roles and states they report, and which change events come and
 * when. Helpers walk the tree down from a view and match what they find back to views by widget.
 * Tests of announcements make an AccessibilityEvents before the step under test, clear it between
 * steps and compare what it gathered. Tests of lists go through showList, with small data sources
 * whose fields decide the rows. Work that is put off runs in time->runUntilIdle(), so a check made
 * before that call is about what was told at once.
 */
#include "UiTestFixture.h"

#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ScriptedWebEngine.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ToastView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

using Words = std::vector<std::string>;

// Qt makes the interface when it is first asked for and keeps it, so the pointer is not the
// caller's to delete, and asking is itself a step some tests depend on.
QAccessibleInterface* faceOf(const View& view) { return QAccessible::queryAccessibleInterface(view.widget()); }

// Every object a screen reader reaches from `root` by walking down the tree.
void walk(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found)
{
    // child() may give null for an index it has nothing for, and a view may have no interface;
    // both end the walk here.
    if (!root)
        return;
    // Added before its children, so the list runs from the outside in and `root` comes first.
    found.push_back(root);
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), found);
}

// The list includes `root` itself; it is empty when `root` has no interface.
std::vector<QAccessibleInterface*> tree(const View& root)
{
    std::vector<QAccessibleInterface*> found;
    walk(faceOf(root), found);
    return found;
}

// Compares widgets, not names, so two objects with the same words are not taken for each other.
// Only presence in the tree counts: an object found there in an invisible state is still reached.
bool reaches(const View& root, const View& view)
{
    const auto all = tree(root);
    return std::any_of(all.begin(), all.end(), [&view](auto* face) { return face->object() == view.widget(); });
}

// Gathers each object that claims the focus, not just the first, so comparing the result with a
// single name also checks that nothing else claims it.
Words focusedNames(const View& root)
{
    Words names;
    for (auto* face : tree(root)) {
        if (face->state().focused)
            names.push_back(face->text(QAccessible::Name).toStdString());
    }
    return names;
}

// Three rows "Row 0".. "Row 2", shown selected by the list as `style` says; the screen marks which is
// chosen when `marked` is set (-1: none).
struct ChoiceRows : TableViewDataSource, TableViewDelegate {
    int numberOfRowsInSection(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel().setText("Row " + std::to_string(path.row));
        cell->setSelectionStyle(style);
        // An empty `marked` leaves the call out altogether, while -1 makes it with false for each
        // row, as no row equals -1. The two differ to a reader: only rows that got the call are
        // expected to be checkable. With 2, rows 0 and 1 get false and row 2 gets true.
        if (marked)
            cell->setAccessibilitySelected(*marked == path.row);
        return cell;
    }
    CellSelectionStyle style = CellSelectionStyle::defaultStyle;
    std::optional<int> marked;
};

class ScreenReaderTest : public UiTestFixture {
protected:
    void SetUp() override
    {
        window = showActive(screen);
    }

    View& root() const { return *screen->view(); }

    // A list on the screen whose rows (cells "row") `rows` gives, loaded and laid out.
    template <class Rows> std::shared_ptr<TableView> showList(const std::shared_ptr<Rows>& rows)
    {
        // `Rows` has to be both data source and delegate, as the same object is passed for each.
        // The cell is registered under "row" before the reload, because the rows' cellForRowAt
        // dequeues by that name.
        auto table = std::make_shared<TableView>(Rect(0, 0, 375, 300));
        table->registerCell("row", [] { return std::make_shared<TableViewCell>(); });
        table->setDataSource(rows);
        table->setDelegate(rows);
        root().addSubview(table);
        table->reloadData();
        ControlDriver::layout(*table);
        return table;
    }

    // Made by a member initializer, which works because the base fixture that make() belongs to is
    // constructed before the members. The window has to wait for SetUp, which shows this screen.
    std::shared_ptr<ViewController> screen = make("form");
    std::shared_ptr<Window> window;
};

TEST_F(ScreenReaderTest, AToastIsANotificationAnnouncedWithItsWordsWhenItShows)
{
    // Listening starts before the first toast, since the announcement is expected at the moment of
    // showing.
    AccessibilityEvents events;
    Toast::show(root(), "sorry! you can not select more coupons");
    Toast::show(root(), "Discount applied", Toast::defaultDuration, ToastPosition::center, "Voucher");
    EXPECT_EQ(events.alerts(), (Words { "sorry! you can not select more coupons", "Voucher Discount applied" }));
    // No time passes between the two calls, and the toast found afterwards is the later one, as
    // its name below shows. That name has the title first, then a space and the message.
    const auto toast = Toast::find(root());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(faceOf(*toast)->role(), QAccessible::Notification);
    EXPECT_EQ(faceOf(*toast)->text(QAccessible::Name).toStdString(), "Voucher Discount applied");
}

TEST_F(ScreenReaderTest, AnInlineErrorIsAnnouncedWhenItShowsOrItsWordsChangeWhileItShows)
{
    auto error = std::make_shared<Label>(Rect(20, 100, 300, 16));
    // Hidden before it joins the screen, so the first step can give it words while it is out of
    // sight and expect silence.
    error->setHidden(true);
    error->setAccessibilityAnnounces(true);
    // The control: a label never set to announce, which one step puts through words, hiding and
    // showing without a sound.
    auto plain = std::make_shared<Label>(Rect(20, 140, 300, 16));
    root().addSubview(error);
    root().addSubview(plain);
    AccessibilityEvents events;
    // The steps share the labels and run in order, each starting from what the last one left. For
    // instance "new words while it shows" leaves "Enter CVV number", which is what the hide and
    // show after it must announce again. Moving a step changes what the later ones should hear.
    const struct {
        const char* what;
        std::function<void()> step;
        Words heard;
    } steps[] = {
        { "words given while it is hidden", [&] { error->setText("Enter card number"); }, {} },
        { "it shows", [&] { error->setHidden(false); }, { "Enter card number" } },
        { "shown again while it shows", [&] { error->setHidden(false); }, {} },
        { "the same words again, as a second Pay gives", [&] { error->setText("Enter card number"); }, { "Enter card number" } },
        { "new words while it shows", [&] { error->setText("Enter CVV number"); }, { "Enter CVV number" } },
        { "hidden and shown again, as Pay does", [&] { error->setHidden(true), error->setHidden(false); }, { "Enter CVV number" } },
        { "emptied", [&] { error->setText(""); }, {} },
        { "shown with nothing to say", [&] { error->setHidden(true), error->setHidden(false); }, {} },
        { "a label that is no error", [&] { plain->setText("Amount to pay"), plain->setHidden(true), plain->setHidden(false); }, {} },
    };
    for (const auto& s : steps) {
        // Cleared before the step, so that words from the step before are not counted again.
        events.clear();
        s.step();
        EXPECT_EQ(events.alerts(), s.heard) << s.what;
    }
    // The last steps leave the line showing but empty. It is out of the tree for want of words,
    // not because it is hidden, and the setText below brings it back with no call to setHidden.
    EXPECT_FALSE(reaches(root(), *error)) << "an error line with nothing to say is offered";
    error->setText("Enter CVV number");
    EXPECT_TRUE(reaches(root(), *error));
    EXPECT_EQ(faceOf(*error)->role(), QAccessible::Notification);
    EXPECT_EQ(faceOf(*error)->text(QAccessible::Name).toStdString(), "Enter CVV number");
}

// A reader on Linux speaks a notification as it comes into view, with the words it keeps for it. An error
// line with nothing to say is not offered, so one that shows all along comes into view when it is given
// words; a line that comes into view tells its new words first.
TEST_F(ScreenReaderTest, AnErrorLineComesIntoViewWithItsNewWords)
{
    auto error = std::make_shared<Label>(Rect(20, 100, 300, 16));
    error->setAccessibilityAnnounces(true);
    root().addSubview(error);
    // The result is dropped on purpose. Asking makes the line's accessible object exist and hands
    // out its empty name before listening starts, so the first words are a change to something
    // already asked about.
    faceOf(*error)->text(QAccessible::Name);
    AccessibilityEvents events;
    // What the line told, in order; its appearance as the line's words. Qt tells a widget it shows itself.
    const auto told = [&events] {
        Words said;
        for (const auto& event : events.heard()) {
            // Only the error line is of interest; events from objects in any other role would
            // upset the order being compared.
            if (event.role != QAccessible::Notification)
                continue;
            if (event.type == QAccessible::NameChanged)
                said.push_back("renamed " + event.name);
            else if (event.type == QAccessible::Alert)
                said.push_back("alert " + event.name);
            else if (event.type == QAccessible::ObjectShow)
                said.push_back("shows " + event.name);
        }
        return said;
    };
    const std::string upi = "Please enter UPI address";
    const std::string valid = "Please enter valid UPI address";
    // Steps build on each other here too. The same words again bring no "renamed", as the name is
    // unchanged, but the line still appears and alerts anew. Emptying gives "renamed " with
    // nothing after the space, and that step runs the clock itself so that anything put off is
    // counted there and not in the next step. Words given while hidden are told only by the step
    // that shows the line.
    const struct {
        const char* what;
        std::function<void()> step;
        Words told;
    } steps[] = {
        { "words while it shows", [&] { error->setText(upi); }, { "renamed " + upi, "shows " + upi, "alert " + upi } },
        { "the same words again", [&] { error->setText(upi); }, { "shows " + upi, "alert " + upi } },
        { "emptied", [&] { error->setText(""), time->runUntilIdle(); }, { "renamed " } },
        { "words while it is hidden", [&] { error->setHidden(true), error->setText(valid); }, {} },
        { "shown", [&] { error->setHidden(false); }, { "renamed " + valid, "alert " + valid } },
    };
    for (const auto& s : steps) {
        events.clear();
        s.step();
        Words said = told();
        // Only the entry with `valid` is dropped, since it may or may not come. The "shows"
        // entries with `upi` stay, because the first two steps require them, in their place
        // between rename and alert.
        std::erase(said, "shows " + valid); // Qt's own, where a reader listens
        EXPECT_EQ(said, s.told) << s.what;
    }
}

TEST_F(ScreenReaderTest, WhileAQuestionIsUpOnlyItIsOfferedAndOnlyItsAnswerHasTheFocus)
{
    // Declared ahead of the page so that it is in place when the WebView is made.
    ScriptedWebEngine::Scope engines;
    auto page = std::make_shared<WebView>(Rect(0, 0, 375, 400));
    auto approve = std::make_shared<Button>(Rect(20, 420, 300, 44));
    approve->setTitle("Approve");
    root().addSubview(page);
    root().addSubview(approve);
    // The button under the question gets the focus first, so the later check proves that the focus
    // was taken from it and not merely that it never had any.
    ASSERT_TRUE(approve->takeKeyboardFocus());
    EXPECT_EQ(focusedNames(*window), Words { "Approve" });

    auto alert = std::make_shared<AlertController>("Confirm", "Are you sure you want to cancel?");
    alert->addAction(std::make_shared<AlertAction>("Yes", AlertActionStyle::defaultStyle));
    alert->addAction(std::make_shared<AlertAction>("No", AlertActionStyle::cancel));
    screen->present(alert, false);
    // Both queues are emptied before looking: work waiting on the fixture's clock first, then
    // events posted to Qt.
    time->runUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(reaches(*window, *alert->view()));
    EXPECT_FALSE(reaches(*window, *approve)) << "the screen under the question";
    EXPECT_FALSE(reaches(*window, *page)) << "the bank's page under the question";
    // The focus is expected on the cancel action although "Yes" was added first. As the list holds
    // one name, "Approve" must have lost its focus too.
    EXPECT_EQ(focusedNames(*window), Words { "No" });

    alert->dismiss(false);
    time->runUntilIdle();
    EXPECT_TRUE(reaches(*window, *approve)) << "offered again once the question is gone";
    EXPECT_TRUE(reaches(*window, *page));
}

TEST_F(ScreenReaderTest, ASheetHidesWhatItCoversWholeWhileItShows)
{
    const auto button = [this](const std::string& title, Rect frame) {
        auto made = std::make_shared<Button>(frame);
        made->setTitle(title);
        root().addSubview(made);
        return made;
    };
    const auto under = button("Under", Rect(20, 200, 300, 44));
    const auto across = button("Across the edge", Rect(20, 80, 300, 44));
    const auto below = button("Below", Rect(20, 600, 300, 44));
    // The sheet spans y 100 to 500 over the full width. "Under" (200 to 244) lies wholly inside,
    // "Across the edge" (80 to 124) sticks out above 100, and "Below" (600 to 644) is clear of it.
    // Only a view covered whole may vanish for the reader, so these frames must keep their
    // relation to the sheet if any of them moves.
    auto sheet = std::make_shared<View>(Rect(0, 100, 375, 400));
    sheet->setAccessibilityHidesCovered(true);
    sheet->setHidden(true);
    root().addSubview(sheet);
    // Added after the sheet, so it lies on top. Its frame (300 to 344) is as much inside the sheet
    // as that of "Under"; only the order of adding sets the two apart.
    const auto above = button("Above the sheet", Rect(20, 300, 300, 44));
    struct Case {
        const char* what;
        std::function<void()> change;
        bool underOffered;
    };
    // The changes add up from case to case. "Under" is withheld only while the sheet is both
    // showing and set to hide what it covers; each of the two is switched off in turn to show that
    // one alone is not enough.
    const Case cases[] = {
        { "sheet hidden", [] { }, true },
        { "sheet shown", [&] { sheet->setHidden(false); }, false },
        { "sheet no longer a sheet", [&] { sheet->setAccessibilityHidesCovered(false); }, true },
        { "a sheet again", [&] { sheet->setAccessibilityHidesCovered(true); }, false },
        { "sheet closed", [&] { sheet->setHidden(true); }, true },
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(reaches(*window, *under), c.underOffered) << c.what;
        EXPECT_TRUE(reaches(*window, *across)) << c.what << ": partly in sight";
        EXPECT_TRUE(reaches(*window, *below)) << c.what << ": beside it";
        EXPECT_TRUE(reaches(*window, *above)) << c.what << ": laid over it";
    }
}

TEST_F(ScreenReaderTest, RowsAreSelectedWhenTheyShowItOrTheirScreenSaysSo)
{
    // Rows whose screen marks which is chosen are a check list: checkable, the chosen one checked.
    const struct {
        const char* what;
        CellSelectionStyle style;
        std::optional<int> marked; // nothing: the screen marks no row
        std::vector<bool> selected;
        bool checkable;
    } cases[] = {
        { "the list shows the row pressed", CellSelectionStyle::defaultStyle, std::nullopt, { false, true, false }, false },
        { "the list shows no selection: the row pressed is not chosen", CellSelectionStyle::none, std::nullopt,
            { false, false, false }, false },
        { "the screen marks its chosen row", CellSelectionStyle::none, 2, { false, false, true }, true },
        { "the screen marks none of its rows chosen", CellSelectionStyle::none, -1, { false, false, false }, true },
    };
    for (const auto& c : cases) {
        // Each case gets its own rows and table, so no selection or marking carries over from the
        // case before.
        auto rows = std::make_shared<ChoiceRows>();
        rows->style = c.style;
        rows->marked = c.marked;
        const auto table = showList(rows);
        // Row 1 is pressed in each case, so only style and marking make the difference. With
        // `marked` at 2, the pressed row 1 must report unselected and row 2 selected.
        ASSERT_TRUE(ControlDriver::selectRow(*table, IndexPath::forRow(1))) << c.what;
        for (int row = 0; row < 3; ++row) {
            const QAccessible::State state = faceOf(*table->cellForRow(IndexPath::forRow(row)))->state();
            const bool chosen = c.selected[std::size_t(row)];
            EXPECT_EQ(bool(state.selected), chosen) << c.what << ", row " << row;
            EXPECT_EQ(bool(state.checkable), c.checkable) << c.what << ", row " << row;
            // Selected does not imply checked: in the first case row 1 is selected but not
            // checkable, so checked must be false. In the third, row 2 is all three.
            EXPECT_EQ(bool(state.checked), c.checkable && chosen) << c.what << ", row " << row;
        }
        // Taken off the screen because the next case puts a table in the same frame.
        table->removeFromSuperview();
    }
}

// A reader asks about each object once and keeps what it heard, updating it only on change events.
TEST_F(ScreenReaderTest, RowsReusedByAReloadTellTheirNewWordsAndAChosenRowTellsItAtOnce)
{
    // `names` is changed by the steps between reloads; the row count follows its size, so a
    // removed name also removes a row.
    struct Rows : TableViewDataSource, TableViewDelegate {
        int numberOfRowsInSection(TableView&, int) override { return int(names.size()); }
        std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override
        {
            auto cell = table.dequeueReusableCell("row", path);
            cell->textLabel().setText(names[std::size_t(path.row)]);
            return cell;
        }
        Words names { "4111 XXXX XXXX 1111", "5555 XXXX XXXX 4444", "3782 XXXXXX X0005", "6521 XXXX XXXX 0093" };
    };
    auto rows = std::make_shared<Rows>();
    const auto table = showList(rows);
    const auto rowNames = [&] {
        Words names;
        for (const auto& path : table->indexPathsForVisibleRows())
            names.push_back(faceOf(*table->cellForRow(path))->text(QAccessible::Name).toStdString());
        return names;
    };
    // More than a check: asking for each name puts the rows in the state they are in once a reader
    // has read them, and the renames below are measured against it.
    EXPECT_EQ(rowNames(), rows->names);
    AccessibilityEvents events;
    // Only rows whose words differ from before may tell. When the second of four rows is removed,
    // row 0 keeps its words, rows 1 and 2 take over those of the rows after them, and the fourth
    // place is gone: two renames. The reload steps do not run the clock, while the change in place
    // does so within its step, as it may tell later.
    const struct {
        const char* what;
        std::function<void()> step;
        Words renamed;
    } steps[] = {
        { "the same rows again", [&] { table->reloadData(); }, {} },
        { "the second row removed", [&] { rows->names.erase(rows->names.begin() + 1), table->reloadData(); },
            { "3782 XXXXXX X0005", "6521 XXXX XXXX 0093" } },
        { "a search leaves one row", [&] { rows->names = { "6521 XXXX XXXX 0093" }, table->reloadData(); }, { "6521 XXXX XXXX 0093" } },
        { "a row's words changed in place",
            [&] { table->cellForRow(IndexPath::forRow(0))->textLabel().setText("Harbour Bank"), time->runUntilIdle(); },
            { "Harbour Bank" } },
    };
    // A reload tells before it returns, before the keyboard moves onto a refilled row.
    for (const auto& s : steps) {
        events.clear();
        s.step();
        Words renamed = events.named(QAccessible::NameChanged, QAccessible::ListItem);
        // The order in which rows tell is not part of the check. The expected words have to be
        // written in sorted order to match.
        std::sort(renamed.begin(), renamed.end());
        EXPECT_EQ(renamed, s.renamed) << s.what;
        events.clear();
        // Lets out whatever was put off; a second notice of the same change would turn up now.
        time->runUntilIdle();
        EXPECT_TRUE(events.named(QAccessible::NameChanged, QAccessible::ListItem).empty()) << s.what << ": told twice";
    }

    // Starts from two fresh rows and drops the events this causes, so that what follows comes from
    // the tap alone.
    rows->names = { "Row 0", "Row 1" };
    table->reloadData();
    time->runUntilIdle();
    events.clear();
    table->tapRow(IndexPath::forRow(1));
    EXPECT_EQ(events.selectionChanges(), Words { "Row 1" }) << "the chosen row says so at once";
    EXPECT_TRUE(events.checkChanges().empty()) << "a row the list selects is no check list's";
    events.clear();
    time->runUntilIdle();
    EXPECT_TRUE(events.selectionChanges().empty()) << "told twice";
}

// A row its screen marks chosen tells it as a change of its checked state too: the Linux bridge passes on
// no change of the selected state, and a reader there would hear the choice only when it came back.
TEST_F(ScreenReaderTest, ARowItsScreenMarksChosenTellsItCheckedAtOnce)
{
    // With no selection style the list's own selection stays out of it, and -1 marks each row as
    // not chosen, which makes the rows checkable and unchecked from the start.
    auto rows = std::make_shared<ChoiceRows>();
    rows->style = CellSelectionStyle::none;
    rows->marked = -1;
    const auto table = showList(rows);
    const auto plan = [&](int row) { return table->cellForRow(IndexPath::forRow(row)); };
    // The order matters. The first pass changes the row before the test has asked for its
    // accessible object, and asks at its end, so that state can be had only once and must come
    // first. The second pass asks beforehand, as a reader that already knows the row would have.
    for (const bool asked : { false, true }) {
        if (asked)
            faceOf(*plan(1));
        AccessibilityEvents events;
        plan(1)->setAccessibilitySelected(true);
        EXPECT_EQ(events.selectionChanges(), Words { "Row 1" }) << "asked before: " << asked;
        EXPECT_EQ(events.checkChanges(), Words { "Row 1" }) << "asked before: " << asked;
        EXPECT_TRUE(faceOf(*plan(1))->state().checked);
        EXPECT_FALSE(faceOf(*plan(0))->state().checked);
        events.clear();
        time->runUntilIdle();
        // Marking a row that is already marked changes nothing, so it must not be told.
        plan(1)->setAccessibilitySelected(true);
        EXPECT_TRUE(events.checkChanges().empty()) << "told twice, asked before: " << asked;
        // Puts the row back for the next pass; left marked, setting it true there would be no
        // change and nothing would be heard.
        plan(1)->setAccessibilitySelected(false);
    }
}

TEST_F(ScreenReaderTest, ADisabledButtonIsStillAButtonAndADecorationIsOfferedToNoOne)
{
    auto apply = std::make_shared<Button>(Rect(0, 0, 80, 44));
    apply->setTitle("Apply");
    apply->setEnabled(false);
    root().addSubview(apply);
    EXPECT_EQ(faceOf(*apply)->role(), QAccessible::Button);
    EXPECT_EQ(faceOf(*apply)->text(QAccessible::Name).toStdString(), "Apply");
    EXPECT_TRUE(faceOf(*apply)->state().disabled);

    auto month = std::make_shared<TextField>(Rect(0, 60, 160, 44));
    month->setPlaceholder("Month");
    auto arrow = std::make_shared<Label>(Rect(0, 0, 22, 44));
    arrow->setText("\u25BE");
    // Without this the arrow's glyph would count as the label's words.
    arrow->setAccessibilityElementsHidden(true);
    month->setRightView(arrow);
    month->setRightViewMode(TextFieldViewMode::always);
    // A button used as a mere picture: it takes no input and is kept from readers, in contrast to
    // the disabled "Apply", which stays in the tree as a button.
    auto tick = std::make_shared<Button>(Rect(200, 60, 26, 26));
    tick->setImage(Image::named("checkbox_check"));
    tick->setUserInteractionEnabled(false);
    tick->setAccessibilityElementsHidden(true);
    root().addSubview(month);
    root().addSubview(tick);
    // Lays the field out first, so that its right view is in place when the tree is walked.
    ControlDriver::layout(*month);
    // The walk may still meet the arrow or the tick, provided the object reports itself invisible,
    // which a reader skips. The check after the loop asks more of the tick: it must not be in the
    // tree at all.
    for (auto* face : tree(*window)) {
        if (face->object() == arrow->widget() || face->object() == tick->widget()) {
            EXPECT_TRUE(face->state().invisible) << face->text(QAccessible::Name).toStdString() << " is offered";
        }
    }
    EXPECT_FALSE(reaches(root(), *tick));
}

} // namespace
