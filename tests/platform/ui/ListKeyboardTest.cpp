/*
 * Drives lists by keyboard and checks where the focus lands and whether the scrolling views follow
 * it. ListScreen places five rows, each with its own button, between two outer buttons, and the
 * same key walks run on both of its layouts. After each key the focused view is turned into a
 * short name, and the names are compared with an expected sequence. The last test walks a longer
 * plain list and reads its scroll offset. Lists are reloaded and pending work is run before the
 * first key is sent.
 */
#include "UiTestFixture.h"

#include "platform/testing/InputDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <Qt>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

// Used both for the delegate's row height and for the frames in ListScreen, so that the list in
// the scrolling page stays exactly as tall as its five rows.
constexpr double rowHeight = 68;

// A row with a button of its own at its right, as the stored cards carry "Remove".
class ButtonRow : public TableViewCell {
public:
    // The identifier is the one ListScreen registers and Rows asks for. The button ends at 16 + 36
    // = 52, inside a row of 68.
    ButtonRow()
        : TableViewCell("row")
        , remove(std::make_shared<Button>(Rect(270, 16, 90, 36)))
    {
        remove->setTitle("Remove");
        contentView().addSubview(remove);
    }
    std::shared_ptr<Button> remove;
};

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(int count)
        : count_(count)
    {
    }
    int numberOfRowsInSection(TableView&, int) override { return count_; }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        // Set on each request, since a reused cell may still carry another row's text.
        cell->textLabel().setText("Card " + std::to_string(path.row));
        return cell;
    }
    std::optional<double> heightForRowAt(TableView&, const IndexPath&) override { return rowHeight; }

private:
    int count_;
};

// Where a list of rows with buttons sits on a screen.
enum class Placing {
    // The list scrolls by itself and is shorter than its rows (the coupons, the discount codes).
    scrollingList,
    // The list is as tall as its rows, does not scroll, and a scrolling page around it shows only part of
    // it (the stored cards above the card panel).
    listInScrollingPage,
};

// "Top", a list of five rows with their own buttons, then "Pay".
class ListScreen : public ViewController {
public:
    explicit ListScreen(Placing placing)
        : placing_(placing)
    {
    }

    void viewDidLoad() override
    {
        top = std::make_shared<Button>(Rect(20, 20, 335, 40));
        top->setTitle("Top");
        pay = std::make_shared<Button>(Rect(20, 600, 335, 44));
        pay->setTitle("Pay");
        table->registerCell("row", [] { return std::make_shared<ButtonRow>(); });
        table->setDataSource(rows);
        table->setDelegate(rows);
        if (placing_ == Placing::scrollingList) {
            // 200 shows just under three rows of 68, so reaching row 4 needs scrolling.
            table->setFrame(Rect(0, 80, 375, 200));
            view()->addSubview(table);
        } else {
            page = std::make_shared<ScrollView>(Rect(0, 80, 375, 200));
            // The list is 5 * 68 = 340 tall and starts 10 down a page of 360, which leaves 10
            // below it. Only 200 of the page shows, and with the list's own scrolling off the page
            // has to move.
            table->setFrame(Rect(0, 10, 375, 5 * rowHeight));
            table->setScrollEnabled(false);
            page->documentView().addSubview(table);
            page->setContentSize(Size { 375, 5 * rowHeight + 20 });
            view()->addSubview(page);
        }
        // Both buttons are added after the list, yet the tests expect Tab to reach "Top" before
        // the rows and "Pay" after them: the expected order follows the places on the screen, not
        // the order of adding.
        view()->addSubview(top);
        view()->addSubview(pay);
    }

    std::shared_ptr<Button> top;
    std::shared_ptr<Button> pay;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>(5);
    std::shared_ptr<TableView> table = std::make_shared<TableView>();
    // Stays null for Placing::scrollingList. The two buttons are null until viewDidLoad has run.
    std::shared_ptr<ScrollView> page;

private:
    Placing placing_;
};

class ListKeyboardTest : public UiTestFixture {
protected:
    // Makes a new screen each time, so the second placing in a loop starts with fresh rows and
    // scroll offsets.
    void show(Placing placing)
    {
        screen = std::make_shared<ListScreen>(placing);
        window = driver.show(screen);
        // Comes after the screen is shown, because the table gets its data source in viewDidLoad.
        screen->table->reloadData();
        time->runUntilIdle();
    }

    // What the focused view is, in a person's words: "Top", "row 2", "Remove 2", "Pay".
    std::string focused() const
    {
        const auto view = InputDriver::focusedView();
        if (!view)
            return "nothing";
        // The climb starts at the focused view itself. A focused row matches at once and gives
        // "row 2"; its button climbs to the cell and gives "Remove 2". The row number comes from
        // the table, as the buttons all carry the same title.
        for (View* in = view.get(); in; in = in->superview()) {
            if (auto* cell = dynamic_cast<TableViewCell*>(in)) {
                const auto path = screen->table->indexPath(*cell);
                const std::string row = path ? std::to_string(path->row) : "?";
                // The cast to a reference throws if something other than a button has the focus
                // inside a row, so that case cannot pass under a wrong name.
                return in == view.get() ? "row " + row : dynamic_cast<Button&>(*view).currentTitle().value_or("") + " " + row;
            }
        }
        const auto* button = dynamic_cast<Button*>(view.get());
        return button ? button->currentTitle().value_or("") : "another view";
    }

    // Whether all of the focused view shows inside every scrolling view around it.
    static bool focusedIsInView()
    {
        const auto view = InputDriver::focusedView();
        // Every ancestor is tried, not just the nearest scrolling view, because a row can show in
        // its list while the page around it hides it. Only the vertical extent is compared. A view
        // with no scrolling view around it counts as shown; no focus at all counts as not shown.
        for (View* around = view ? view->superview() : nullptr; around; around = around->superview()) {
            if (const auto* scroller = dynamic_cast<ScrollView*>(around)) {
                const Point origin = view->convert(Point {}, scroller);
                const Rect shown = scroller->bounds();
                if (origin.y < shown.minY() || origin.y + view->bounds().height() > shown.maxY())
                    return false;
            }
        }
        return view != nullptr;
    }

    // The views reached, key after key; each must show whole.
    std::vector<std::string> pressing(int key, int times, int modifiers = 0)
    {
        std::vector<std::string> reached;
        for (int i = 0; i < times; ++i) {
            InputDriver::key(*window, key, modifiers);
            reached.push_back(focused());
            // Checked after each key, as a later one could scroll a missed view back into place.
            // EXPECT lets the walk go on, so the full sequence is still returned.
            EXPECT_TRUE(focusedIsInView()) << reached.back() << " is scrolled into view";
        }
        return reached;
    }

    std::shared_ptr<ListScreen> screen;
    std::shared_ptr<Window> window;
};

// Thirteen stops: "Top", two for each of the five rows, "Pay", then "Top" again as the focus wraps
// round.
const std::vector<std::string> tabOrder { "Top", "row 0", "Remove 0", "row 1", "Remove 1", "row 2", "Remove 2", "row 3",
    "Remove 3", "row 4", "Remove 4", "Pay", "Top" };

TEST_F(ListKeyboardTest, TabWalksEachRowAndItsButtonThenLeavesTheListAndShiftTabComesBackTheSameWay)
{
    for (const Placing placing : { Placing::scrollingList, Placing::listInScrollingPage }) {
        SCOPED_TRACE(placing == Placing::scrollingList ? "a list that scrolls" : "a list in a scrolling page");
        show(placing);
        EXPECT_EQ(pressing(Qt::Key_Tab, int(tabOrder.size())), tabOrder);
        // The forward walk leaves the focus on the closing "Top", so the way back skips that entry
        // and takes twelve presses, from "Pay" to the first "Top".
        const std::vector<std::string> back(tabOrder.rbegin() + 1, tabOrder.rend());
        EXPECT_EQ(pressing(Qt::Key_Backtab, int(back.size()), Qt::ShiftModifier), back);
    }
}

TEST_F(ListKeyboardTest, UpAndDownMoveBetweenTheRowsOfAList)
{
    for (const Placing placing : { Placing::scrollingList, Placing::listInScrollingPage }) {
        SCOPED_TRACE(placing == Placing::scrollingList ? "a list that scrolls" : "a list in a scrolling page");
        show(placing);
        InputDriver::tab(*window, 2);
        ASSERT_EQ(focused(), "row 0");
        EXPECT_EQ(pressing(Qt::Key_Down, 5), (std::vector<std::string> { "row 1", "row 2", "row 3", "row 4", "row 4" }))
            << "down to the last row, and no further";
        EXPECT_EQ(pressing(Qt::Key_Up, 2), (std::vector<std::string> { "row 3", "row 2" }));
        InputDriver::tab(*window);
        ASSERT_EQ(focused(), "Remove 2");
        EXPECT_EQ(pressing(Qt::Key_Down, 1), (std::vector<std::string> { "row 3" })) << "from a row's button to the next row";
        // Moves to "Remove 3". Up then goes to row 2, not to row 3 that holds the button, and the
        // fourth press stays on row 0.
        InputDriver::tab(*window);
        EXPECT_EQ(pressing(Qt::Key_Up, 4), (std::vector<std::string> { "row 2", "row 1", "row 0", "row 0" }))
            << "up to the first row, and no further";
    }
}

// Twenty-one years in plain rows of 40, as the card screen's expiry list opens: Down goes past the rows
// that show, and the list scrolls with it.
class Years : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView&, int) override { return 21; }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell("year", path);
        cell->textLabel().setText(std::to_string(2026 + path.row));
        return cell;
    }
};

TEST_F(ListKeyboardTest, DownAndUpGoThroughAPlainListPastTheRowsOnShow)
{
    auto root = make("card");
    window = driver.show(root);
    auto years = std::make_shared<Years>();
    // 160 shows four rows of 40, so from row 0 the fourth Down is the first that has to scroll.
    auto list = std::make_shared<TableView>(Rect(200, 100, 120, 160));
    list->setRowHeight(40);
    list->registerCell("year", [] { return std::make_shared<TableViewCell>("year"); });
    list->setDataSource(years);
    root->view()->addSubview(list);
    list->reloadData();
    time->runUntilIdle();
    // Starting on row 0 itself makes twenty presses end exactly on row 20, the last.
    ASSERT_TRUE(list->cellForRow(IndexPath::forRow(0, 0))->takeKeyboardFocus());
    for (int i = 0; i < 20; ++i)
        InputDriver::key(*window, Qt::Key_Down);
    // Looked up after the scrolling, since cells are reused and one fetched earlier might now
    // stand for another row.
    EXPECT_EQ(InputDriver::focusedView(), list->cellForRow(IndexPath::forRow(20, 0)));
    // 840 of rows less the 160 on show is 680, the furthest the list can scroll; row 20 then fills
    // 800 to 840 at the bottom.
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 21 * 40 - 160) << "the last year scrolled into view";
    for (int i = 0; i < 20; ++i)
        InputDriver::key(*window, Qt::Key_Up);
    EXPECT_EQ(InputDriver::focusedView(), list->cellForRow(IndexPath::forRow(0, 0)));
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 0);
}

} // namespace
