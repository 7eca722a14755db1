/*
 * Checks how a collection view lays out, selects and deselects items, with one Strip object as
 * both data source and delegate. Strip hands out cells and sizes and records the taps; its `strip`
 * pointer names the one collection that gets real sizes. The tests point `strip` at a view and
 * register the cell before reloadData, since the sizes and cells asked for depend on both.
 */
#include "platform/testing/ControlDriver.h"
#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ControlDriver;

namespace {

// A badge strip: a quarter of (screen width - 30) wide, 60 high, for the strip only.
class Strip : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int numberOfItemsInSection(CollectionView&, int) override { return items; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& view, const IndexPath& path) override
    {
        return view.dequeueReusableCell("CollectionBanner", path);
    }
    std::optional<Size> sizeForItemAt(CollectionView& view, const IndexPath&) override
    {
        // Compared by address, so another collection, or a null `strip`, gets 0 x 0.
        if (&view != strip)
            return Size {};
        // Four of these and three gaps of 10 fill the width exactly: at 320 each is 72.5, and 4 *
        // 72.5 + 30 = 320.
        return Size { (screenWidth - 30) / 4, 60 };
    }
    void didSelectItemAt(CollectionView&, const IndexPath& path) override { selected.push_back(path); }

    const CollectionView* strip = nullptr;
    double screenWidth = 375;
    int items = 4;
    std::vector<IndexPath> selected;
};

TEST(CollectionView, FlowPlacesItemsAtTheDelegatesSizesLineByLine)
{
    struct Case {
        double screen;
        double width;
    };
    for (const auto& c : { Case { 320, 72.5 }, Case { 375, 86.25 }, Case { 414, 96 } }) {
        auto strip = std::make_shared<Strip>();
        auto view = std::make_shared<CollectionView>(Rect(0, 0, c.screen, 200));
        strip->strip = view.get();
        strip->screenWidth = c.screen;
        // Six items make two lines: four fill the first, and two go onto a second at y = 60 + 10 =
        // 70, which ends at 70 + 60 = 130, the content height.
        strip->items = 6;
        view->registerCell("CollectionBanner", [] { return std::make_shared<CollectionViewCell>(); });
        view->setDataSource(strip);
        view->setDelegate(strip);
        view->reloadData();
        EXPECT_EQ(view->frameForItem(IndexPath::forItem(1)), Rect(c.width + 10, 0, c.width, 60)) << c.screen;
        EXPECT_EQ(view->frameForItem(IndexPath::forItem(3)), Rect(3 * (c.width + 10), 0, c.width, 60)) << c.screen;
        EXPECT_EQ(view->frameForItem(IndexPath::forItem(4)), Rect(0, 70, c.width, 60)) << "the fifth starts a line";
        EXPECT_EQ(view->contentSize().height, 130);
    }
}

TEST(CollectionView, OtherCollectionsGetZeroSizesAndTapsSelect)
{
    auto strip = std::make_shared<Strip>();
    auto banner = std::make_shared<CollectionView>(Rect(0, 0, 375, 60));
    auto other = std::make_shared<CollectionView>(Rect(0, 0, 375, 60));
    strip->strip = banner.get();
    for (const auto& view : { banner, other }) {
        view->registerCell("CollectionBanner", [] { return std::make_shared<CollectionViewCell>(); });
        view->setDataSource(strip);
        view->setDelegate(strip);
        view->reloadData();
    }
    EXPECT_EQ(other->frameForItem(IndexPath::forItem(0))->size, (Size { 0, 0 }));
    EXPECT_EQ(banner->visibleCells().size(), 4u);

    ASSERT_TRUE(ControlDriver::selectItem(*banner, IndexPath::forItem(2)));
    EXPECT_EQ(strip->selected, (std::vector<IndexPath> { IndexPath::forItem(2) }));
    EXPECT_TRUE(banner->cellForItem(IndexPath::forItem(2))->isSelected());
    banner->deselectItem(IndexPath::forItem(2));
    EXPECT_TRUE(banner->indexPathsForSelectedItems().empty());
    EXPECT_FALSE(banner->cellForItem(IndexPath::forItem(2))->isSelected());
    // The strip has four items, 0 to 3, so item 9 can't be selected and the driver says so.
    EXPECT_FALSE(ControlDriver::selectItem(*banner, IndexPath::forItem(9)));
}

} // namespace
