/*
 * Drives a grid, a table and some buttons with simulated pointer input and checks who gets the
 * touch: a cell, a button, a tap recogniser or the scrolling list. SetUp puts both lists on one
 * screen with a common data source and delegate, then reloads them so that cells exist for the
 * tests to press. Points handed to the input driver are in the coordinates of the pressed view,
 * and a drag is judged by the content offset it leaves. The last test checks the scroll indicators
 * against the content size.
 */
#include "UiTestFixture.h"

#include "platform/testing/InputDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

// Twelve 100 x 100 tiles in three columns, and twenty rows of 44: both lists scroll.
class Lists : public CollectionViewDataSource, public CollectionViewDelegate, public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfItemsInSection(CollectionView&, int) override { return 12; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& view, const IndexPath& path) override
    {
        return view.dequeueReusableCell("tile", path);
    }
    void didSelectItemAt(CollectionView&, const IndexPath& path) override { chosen.push_back(path); }
    int numberOfRowsInSection(TableView&, int) override { return 20; }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel().setText("Bank " + std::to_string(path.row));
        return cell;
    }
    void didSelectRowAt(TableView&, const IndexPath& path) override { chosen.push_back(path); }

    // Both lists append here, so the order of choices is kept across them, but an entry does not
    // say which list it came from.
    std::vector<IndexPath> chosen;
};

class PointerTest : public UiTestFixture {
protected:
    // Cell kinds are registered before the reloads because the data source dequeues by those
    // names.
    void SetUp() override
    {
        grid->registerCell("tile", [] { return std::make_shared<CollectionViewCell>(); });
        grid->setItemSize(Size { 100, 100 });
        // Without spacing, three tiles of 100 fill the width of 300 exactly. Twelve tiles make
        // four lines, 400 points high in a view of 250, which leaves 150 points to scroll.
        grid->setMinimumInteritemSpacing(0);
        grid->setMinimumLineSpacing(0);
        grid->setDataSource(lists);
        grid->setDelegate(lists);
        table->registerCell("row", [] { return std::make_shared<TableViewCell>("row"); });
        table->setDataSource(lists);
        table->setDelegate(lists);
        auto screen = make("screen");
        driver.show(screen);
        screen->view()->addSubview(grid);
        screen->view()->addSubview(table);
        grid->reloadData();
        table->reloadData();
        // Pending work is run here so that the tests start from settled lists.
        time->runUntilIdle();
    }

    std::shared_ptr<Lists> lists = std::make_shared<Lists>();
    // The grid ends at y 350 and the table runs from 400 to 620, so the two never overlap and a
    // button at 630 lies clear of both.
    std::shared_ptr<CollectionView> grid = std::make_shared<CollectionView>(Rect(0, 100, 300, 250));
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 400, 300, 220));
};

TEST_F(PointerTest, TilesAndRowsAreChosenOnReleaseInsideTheSameCell)
{
    // Tile 4 is the middle one of the second line, at content y 100 to 200, and so lies wholly in
    // view before any scrolling.
    const auto tile = grid->cellForItem(IndexPath::forItem(4, 0));
    InputDriver::press(*tile, Point { 50, 50 });
    EXPECT_TRUE(lists->chosen.empty()) << "a press alone chooses nothing";
    InputDriver::moveTo(*tile, Point { 53, 48 });
    InputDriver::release(*tile, Point { 53, 48 });
    EXPECT_EQ(lists->chosen, (std::vector<IndexPath> { IndexPath::forItem(4, 0) })) << "a jitter of a few points is still a tap";

    const auto row = table->cellForRow(IndexPath::forRow(2, 0));
    InputDriver::click(*row);
    // The tile chosen earlier is still in the common record, so only the last entry is the row's.
    EXPECT_EQ(lists->chosen.back(), IndexPath::forRow(2, 0));
    EXPECT_EQ(grid->contentOffset(), (Point { 0, 0 }));
}

TEST_F(PointerTest, ADragScrollsTheListAndChoosesNothing)
{
    const auto tile = grid->cellForItem(IndexPath::forItem(4, 0));
    // The pointer goes up by 90 - 10 = 80 points, so the offset grows by 80, well within the 150
    // available.
    InputDriver::drag(*tile, Point { 50, 90 }, Point { 50, 10 });
    EXPECT_TRUE(lists->chosen.empty());
    EXPECT_EQ(grid->contentOffset(), (Point { 0, 80 })) << "the content follows the pointer";

    const auto row = table->cellForRow(IndexPath::forRow(3, 0));
    InputDriver::drag(*row, Point { 100, 30 }, Point { 100, 0 });
    EXPECT_TRUE(lists->chosen.empty());
    EXPECT_EQ(table->contentOffset(), (Point { 0, 30 }));

    // From an offset of 30, following the pointer 500 points down would give -470; the offset has
    // to stop at 0.
    InputDriver::drag(*row, Point { 100, 0 }, Point { 100, 500 });
    EXPECT_EQ(table->contentOffset(), (Point { 0, 0 })) << "no further than the top";
}

TEST_F(PointerTest, AButtonInAListGivesWayToADragButKeepsItsTouchElsewhere)
{
    std::vector<std::string> events;
    // The actions keep the event list by reference but copy the name, because the name parameter
    // is gone once this call returns.
    const auto listen = [&events](Button& button, const std::string& name) {
        button.addAction("up", [&events, name](Control&) { events.push_back(name + ".up"); });
        button.addAction("outside", [&events, name](Control&) { events.push_back(name + ".outside"); }, ControlEvent::touchUpOutside);
    };
    auto inList = std::make_shared<Button>(Rect(10, 10, 80, 30));
    grid->cellForItem(IndexPath::forItem(0, 0))->contentView().addSubview(inList);
    listen(*inList, "inList");
    // The drag ends 40 points higher and outside the button. Neither the inside nor the outside
    // action may fire, since the list has taken the touch over.
    InputDriver::drag(*inList, Point { 40, 15 }, Point { 40, -25 });
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(events.empty()) << "the drag took the touch: " << events.front();
    EXPECT_FALSE(inList->isHighlighted());
    EXPECT_EQ(grid->contentOffset(), (Point { 0, 40 }));

    auto alone = std::make_shared<Button>(Rect(10, 630, 100, 44));
    driver.visibleViewController()->view()->addSubview(alone);
    listen(*alone, "alone");
    InputDriver::press(*alone, Point { 50, 20 });
    // The button is 100 wide: x 150 is outside it, and 60 is inside again. Coming back before the
    // release still counts as a press, which gives "alone.up".
    InputDriver::moveTo(*alone, Point { 150, 20 });
    EXPECT_FALSE(alone->isHighlighted()) << "the highlight follows the pointer out";
    InputDriver::moveTo(*alone, Point { 60, 20 });
    EXPECT_TRUE(alone->isHighlighted());
    InputDriver::release(*alone, Point { 60, 20 });
    // The second gesture is released outside with no return, so it gives "alone.outside" and no
    // "up".
    InputDriver::press(*alone, Point { 50, 20 });
    InputDriver::release(*alone, Point { 150, 20 });
    EXPECT_EQ(events, (std::vector<std::string> { "alone.up", "alone.outside" }));
}

TEST_F(PointerTest, ATapRecogniserInAListLetsADragScroll)
{
    const auto tile = grid->cellForItem(IndexPath::forItem(1, 0));
    int taps = 0;
    auto recognizer = std::make_shared<TapGestureRecognizer>();
    recognizer->addTarget(nullptr, "tapped", [&taps](TapGestureRecognizer&) { ++taps; });
    tile->contentView().addGestureRecognizer(recognizer);
    // A move of 40 points is too far for a tap, so the recogniser stays silent and the list
    // scrolls. The lower 60 points of the tile remain in view for the click that follows.
    InputDriver::drag(*tile, Point { 50, 60 }, Point { 50, 20 });
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(grid->contentOffset(), (Point { 0, 40 }));
    InputDriver::click(*tile);
    EXPECT_EQ(taps, 1);
}

TEST_F(PointerTest, ScrollIndicatorsShowWhereTheVisiblePartLies)
{
    const View& indicator = grid->verticalScrollIndicator();
    ASSERT_FALSE(indicator.isHidden()) << "four lines of 100 in a view 250 high";
    EXPECT_FALSE(indicator.isUserInteractionEnabled());
    // The track keeps 2 points free at each end, which leaves 246. The indicator takes the visible
    // share of it: 246 * 250 / 400 = 153.75.
    const double track = 250 - 4;
    EXPECT_DOUBLE_EQ(indicator.frame().height(), track * 250 / 400);
    EXPECT_DOUBLE_EQ(indicator.frame().minY(), 2);
    EXPECT_DOUBLE_EQ(indicator.frame().maxX(), 300 - 2);
    EXPECT_TRUE(grid->horizontalScrollIndicator().isHidden()) << "nothing to scroll sideways";

    // An offset of 1000 is far past the scroll range of 150, yet the indicator must stop at 248
    // and not leave the track.
    grid->setContentOffset(Point { 0, 1000 });
    EXPECT_DOUBLE_EQ(indicator.frame().maxY(), 250 - 2) << "at the end of the content, at the end of the track";
    EXPECT_EQ(grid->subviews().front().get(), &grid->documentView()) << "the indicators lie above the tiles";

    grid->setScrollEnabled(false);
    EXPECT_TRUE(indicator.isHidden());
    // Scrolling is turned on again so that the next check depends on the indicator's own switch
    // alone.
    grid->setScrollEnabled(true);
    grid->setShowsVerticalScrollIndicator(false);
    EXPECT_TRUE(indicator.isHidden());

    // Twenty rows of 44 take 880 points, less than the 2000 here, so there is nothing to scroll.
    auto fits = std::make_shared<TableView>(Rect(0, 0, 300, 2000));
    fits->setDataSource(lists);
    fits->registerCell("row", [] { return std::make_shared<TableViewCell>("row"); });
    fits->reloadData();
    EXPECT_TRUE(fits->verticalScrollIndicator().isHidden()) << "all twenty rows show";
}

} // namespace
