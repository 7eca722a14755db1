/*
 * Tests that a table keeps cells only for rows on show, reuses them as it scrolls, and holds the
 * selection by row and not by cell. Bank is data source and delegate in one: its fields give the
 * sections and are changed by the tests, and it records which rows it is told about. The table is
 * 320 by 200 and starts with sections of 3 and 20 rows. A change to Bank shows only once the table
 * asks again, on a reload or when a row scrolls into view.
 */
#include "platform/testing/ControlDriver.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ControlDriver;

namespace {

// A row cell that counts how often it was made; a filler writes the row's title into it.
class TitleCell : public TableViewCell {
public:
    // The counter is shared by all cells and outlives a test, so SetUp sets it to zero before the
    // first reload makes any.
    TitleCell() { ++made; }
    static inline int made = 0;
};

class Bank : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfSections(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int section) override { return sections[std::size_t(section)]; }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell("bank", path);
        // With `fill` off the cell is returned as it was dequeued, which lets a test see what a
        // reused one still holds.
        if (fill)
            cell->textLabel().setText("row " + std::to_string(path.section) + "." + std::to_string(path.row));
        return cell;
    }
    std::optional<double> heightForRowAt(TableView&, const IndexPath& path) override
    {
        // The first row of each section is 60 high; nothing leaves the others at the table's own
        // height, 44 in the sums below.
        return path.row == 0 ? std::optional(60.0) : std::nullopt;
    }
    void didSelectRowAt(TableView&, const IndexPath& path) override { selected.push_back(path); }
    void didDeselectRowAt(TableView&, const IndexPath& path) override { deselected.push_back(path); }

    std::vector<int> sections { 3, 20 };
    bool fill = true;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> deselected;
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TitleCell::made = 0;
        table->registerCell("bank", [] { return std::make_shared<TitleCell>(); });
        table->setDataSource(bank);
        table->setDelegate(bank);
        table->reloadData();
    }

    std::string titleAt(int section, int row) const
    {
        auto cell = table->cellForRow(IndexPath::forRow(row, section));
        return cell ? cell->textLabel().text().value_or("") : "<none>";
    }

    std::shared_ptr<Bank> bank = std::make_shared<Bank>();
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
};

TEST_F(TableViewTest, OnlyRowsOnShowHaveCellsAndTheGeometryFollowsTheHeights)
{
    // 60 + 44 + 44 for section 0, then 60 + 19 * 44 for section 1.
    EXPECT_EQ(table->contentSize().height, 148 + 60 + 19 * 44);
    EXPECT_EQ(table->numberOfRows(1), 20);
    // Section 0 ends at 148, so 150 is two points into the first row of section 1. The whole
    // content is 1044 high, which puts 5000 past the last row.
    EXPECT_EQ(table->indexPathForRow({ 10, 150 }), IndexPath::forRow(0, 1));
    EXPECT_EQ(table->indexPathForRow({ 10, 5000 }), std::nullopt);
    EXPECT_EQ(titleAt(0, 0), "row 0.0");
    EXPECT_EQ(titleAt(1, 0), "row 1.0") << "starts at 148, inside the first 200 points";
    EXPECT_EQ(titleAt(1, 1), "<none>") << "a row off screen has no cell";
    // Three rows of section 0 and the first of section 1, which spans 148 to 208; the next would
    // start at 208, below the 200 on show.
    EXPECT_EQ(table->visibleCells().size(), 4u);
    const auto cell = table->cellForRow(IndexPath::forRow(2, 0));
    EXPECT_EQ(table->indexPath(*cell), IndexPath::forRow(2, 0));
    EXPECT_EQ(cell->frame(), Rect(0, 104, 320, 44));
}

TEST_F(TableViewTest, ScrolledAwayCellsComeBackWithTheirOldContent)
{
    // Steps of 20 are less than any row's height, so rows come and go singly and their cells can
    // be handed on.
    for (double offset = 0; offset <= 800; offset += 20)
        table->setContentOffset({ 0, offset });
    // At most six rows of 44 touch a height of 200: four whole ones (176) and a part of one at
    // each end.
    EXPECT_LE(TitleCell::made, 6) << "scrolling through 23 rows reuses the few cells that fit";
    EXPECT_EQ(titleAt(0, 0), "<none>");

    // Switched off before scrolling back. At offset 800 only rows of section 1 are on show, so the
    // cells returning to the top still read "row 1." and something.
    bank->fill = false;
    table->setContentOffset({ 0, 0 });
    EXPECT_NE(titleAt(0, 0), "row 0.0") << "reused cells keep what their last filler wrote";
    EXPECT_EQ(titleAt(0, 0).rfind("row 1.", 0), 0u);
}

TEST_F(TableViewTest, SelectionStaysWithTheRowAcrossScrollingAndTellsTheDelegate)
{
    ASSERT_TRUE(ControlDriver::selectRow(*table, IndexPath::forRow(1, 0)));
    // This row starts at 148 + 60 + 14 * 44 = 824, far below the first 200 points, so finding a
    // cell for it further down means the table has scrolled to it. Choosing it also takes the
    // selection from row 1, which the delegate hears.
    ASSERT_TRUE(ControlDriver::selectRow(*table, IndexPath::forRow(15, 1)));
    EXPECT_EQ(bank->selected, (std::vector<IndexPath> { IndexPath::forRow(1, 0), IndexPath::forRow(15, 1) }));
    EXPECT_EQ(bank->deselected, (std::vector<IndexPath> { IndexPath::forRow(1, 0) }));
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath::forRow(15, 1));
    EXPECT_TRUE(table->cellForRow(IndexPath::forRow(15, 1))->isSelected());

    table->setContentOffset({ 0, 0 });
    for (const auto& cell : table->visibleCells())
        EXPECT_FALSE(cell->isSelected()) << "a reused cell does not carry the selection along";
    table->scrollToRow(IndexPath::forRow(15, 1));
    EXPECT_TRUE(table->cellForRow(IndexPath::forRow(15, 1))->isSelected());

    table->deselectRow(IndexPath::forRow(15, 1));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    // The one entry is from the change of selection above.
    EXPECT_EQ(bank->deselected.size(), 1u) << "deselecting from code tells no one";
}

TEST_F(TableViewTest, APressAndAReleaseOnARowAreATap)
{
    ControlDriver::layout(*table);
    auto cell = table->cellForRow(IndexPath::forRow(2, 0));
    // The event goes to the widget inside the cell, where a real press lands. For a release Qt
    // lists the buttons still held, hence NoButton there, while the button that caused the event
    // is the left one both times.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(cell->contentView().widget(), &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(bank->selected.empty()) << "the press alone chooses nothing";
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(bank->selected, (std::vector<IndexPath> { IndexPath::forRow(2, 0) }));

    table->setAllowsSelection(false);
    ControlDriver::selectRow(*table, IndexPath::forRow(0, 0));
    // Still the one row from the tap: with selection off, choosing another adds nothing.
    EXPECT_EQ(bank->selected.size(), 1u);
}

TEST_F(TableViewTest, FooterFollowsTheRowsAndReloadAsksAgain)
{
    auto footer = std::make_shared<View>(Rect(0, 0, 320, 30));
    // The footer's own y of 0 is not kept. After the reload it sits under the rows at 60 + 44 =
    // 104, and its 30 points make the content 134 high.
    table->setTableFooterView(footer);
    bank->sections = { 2 };
    table->setScrollEnabled(false);
    table->reloadData();
    EXPECT_EQ(footer->frame(), Rect(0, 104, 320, 30));
    EXPECT_EQ(table->contentSize().height, 134);
    EXPECT_EQ(table->numberOfSections(), 1);
    table->scrollBy(0, 50);
    EXPECT_EQ(table->contentOffset(), (Point { 0, 0 })) << "scrolling is off";
}

} // namespace
