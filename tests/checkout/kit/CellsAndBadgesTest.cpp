/*
 * The tests ask a SecurityBadgeStrip for its sizes, counts and cells directly, as a collection
 * view would, and then through a strip that is really laid out. In the fixture one answers object
 * serves two collection views, so a difference in its replies can come only from which view is
 * asking. The last test is apart from this: it dequeues two table cell types and follows their
 * outlets into the cell's own views.
 */
#include "../AccessibleSeen.h"
#include "checkout/host/Constants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/kit/ListCustomCell.h"
#include "checkout/kit/SecurityBadgeStrip.h"
#include "checkout/kit/paymentModeCell.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tarnwick;
using platform::IndexPath;

namespace {

// A strip-only screen's parts: the strip outlet, another collection view, and the strip's answers.
class BadgeStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both views get the same data source and delegate. The answers object therefore has to
        // tell them apart by identity, which OtherCollectionViewsGetNothing relies on.
        for (const auto& view : { strip, other }) {
            view->setDataSource(answers);
            view->setDelegate(answers);
        }
        // The strip can already dequeue badges when makeCollectionView returns it. This view is a
        // plain one, so the cell type must be registered here before a test asks for a cell in it.
        other->registerCell(CollectionBanner::reuseIdentifier, CollectionBanner::prototype);
    }

    // Asks the data source straight away, so no layout is needed. The result is null when the cell
    // is of another type, which is why callers assert it before use.
    std::shared_ptr<CollectionBanner> badge(int row)
    {
        return std::dynamic_pointer_cast<CollectionBanner>(answers->cellForItemAt(*strip, IndexPath::forItem(row)));
    }

    platform::testing::ScreenDriver driver; // restores the main screen afterwards
    std::shared_ptr<platform::CollectionView> strip = SecurityBadgeStrip::makeCollectionView(platform::Rect(0, 0, 375, 60));
    std::shared_ptr<platform::CollectionView> other = std::make_shared<platform::CollectionView>(platform::Rect(0, 0, 375, 200));
    // Built from strip, so it must stay declared below it: members are initialised in declaration
    // order.
    std::shared_ptr<SecurityBadgeStrip> answers = std::make_shared<SecurityBadgeStrip>(strip);
};

TEST_F(BadgeStripTest, BadgesShareTheScreenWidthLessThirtyAtEveryWidth)
{
    struct Case {
        double screenWidth;
        double badgeWidth;
    };
    // Four badges share what three gaps of 10 leave over: (320 - 30) / 4 = 72.5 and (414 - 30) / 4
    // = 96. The height stays 60, that of the strip.
    for (const auto& item : { Case { 320, 72.5 }, Case { 375, 86.25 }, Case { 390, 90 }, Case { 414, 96 } }) {
        // Only the screen changes here. The strip keeps its 375 points, so the expected widths
        // show that the size is worked out from the screen and not from the view.
        platform::Screen::main().setSize({ item.screenWidth, 812 });
        EXPECT_EQ(answers->sizeForItemAt(*strip, IndexPath::forItem(0)), (platform::Size { item.badgeWidth, 60 }));
        EXPECT_EQ(answers->sizeForItemAt(*strip, IndexPath::forItem(3)), (platform::Size { item.badgeWidth, 60 }));
    }
}

TEST_F(BadgeStripTest, ShowsTheBadgeListInOrderWithoutCaptions)
{
    EXPECT_EQ(answers->numberOfItemsInSection(*strip, 0), 4);
    for (int row = 0; row < 4; ++row) {
        const auto cell = badge(row);
        ASSERT_TRUE(cell);
        const auto image = cell->imgView.lock();
        ASSERT_TRUE(image && image->image());
        // Badge and list entry are matched by index, so reordering arrayOfbannerList reorders the
        // strip and also breaks the spoken names expected further down.
        EXPECT_EQ(image->image(), platform::Image::named(Constants::arrayOfbannerList[static_cast<std::size_t>(row)]));
        EXPECT_FALSE(cell->lblTitle.lock()->text());
    }
    // On screen: four tiles in one row, filling the width.
    platform::testing::ControlDriver::layout(*strip);
    strip->reloadData();
    platform::testing::ControlDriver::layout(*strip);
    EXPECT_EQ(strip->visibleCells().size(), 4U);
    // The fourth tile starts at 3 * 96.25 = 288.75 and ends at 288.75 + 86.25 = 375, exactly the
    // strip's right edge.
    EXPECT_EQ(strip->frameForItem(IndexPath::forItem(3)), platform::Rect(3 * (86.25 + 10), 0, 86.25, 60));
}

TEST_F(BadgeStripTest, EachBadgeIsReadAsWhatItSaysNeverByItsFileName)
{
    // In the order of arrayOfbannerList. A new or moved entry there needs the same change here.
    const char* said[] = { "Powered by Tarnwick", "PCI DSS compliant", "256-bit SSL", "100% secure" };
    for (int row = 0; row < 4; ++row) {
        const auto cell = badge(row);
        ASSERT_TRUE(cell);
        const auto seen = tarnwick::testing::AccessibleSeen::of(*cell);
        EXPECT_EQ(seen.role, QAccessible::ListItem) << row;
        EXPECT_EQ(seen.name, said[row]) << Constants::arrayOfbannerList[static_cast<std::size_t>(row)];
    }
}

TEST_F(BadgeStripTest, AReusedTileKeepsItsCaptionAndOnlyChangesItsImage)
{
    const auto cell = badge(0);
    cell->lblTitle.lock()->setText("caption from the prototype");
    // Registering a factory that hands back the cell already in use imitates reuse: the next
    // request receives a tile that still carries row 0's image and the caption set above.
    strip->registerCell(CollectionBanner::reuseIdentifier, [cell] { return cell; });
    const auto again = badge(2);
    ASSERT_EQ(again, cell);
    EXPECT_EQ(again->lblTitle.lock()->text(), "caption from the prototype");
    EXPECT_EQ(again->imgView.lock()->image(), platform::Image::named("bit_ssl"));
}

TEST_F(BadgeStripTest, OtherCollectionViewsGetNothing)
{
    EXPECT_EQ(answers->numberOfItemsInSection(*other, 0), 0);
    EXPECT_EQ(answers->sizeForItemAt(*other, IndexPath::forItem(0)), (platform::Size { 0, 0 }));
    // A cell comes back even for a view that is not the strip, but it is left as the prototype
    // made it, without an image.
    const auto cell = std::dynamic_pointer_cast<CollectionBanner>(answers->cellForItemAt(*other, IndexPath::forItem(0)));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->imgView.lock()->image());

    // With no view to compare against, no collection view counts as the strip, not even the real
    // one.
    SecurityBadgeStrip unconnected { std::weak_ptr<platform::CollectionView>() };
    EXPECT_EQ(unconnected.numberOfItemsInSection(*strip, 0), 0);
    EXPECT_FALSE(unconnected.isStrip(*strip));
    EXPECT_TRUE(answers->isStrip(*strip));
}

TEST_F(BadgeStripTest, ATapOnABadgeChangesNothing)
{
    platform::testing::ControlDriver::layout(*strip);
    strip->reloadData();
    platform::testing::ControlDriver::layout(*strip);
    const auto before = strip->cellForItem(IndexPath::forItem(1));
    ASSERT_TRUE(before);
    const auto image = std::dynamic_pointer_cast<CollectionBanner>(before)->imgView.lock()->image();
    strip->tapItem(IndexPath::forItem(1));
    // The same cell object after the tap means that the tap did not reload or replace the item.
    EXPECT_EQ(strip->cellForItem(IndexPath::forItem(1)), before);
    EXPECT_EQ(std::dynamic_pointer_cast<CollectionBanner>(before)->imgView.lock()->image(), image);
    EXPECT_EQ(answers->numberOfItemsInSection(*strip, 0), 4);
    EXPECT_TRUE(strip->indexPathsForSelectedItems().empty());
    EXPECT_FALSE(before->canBecomeFocused()) << "Tab passes the badges by";
}

TEST(SharedCells, PrototypesComeWithTheirOutletsConnected)
{
    auto table = std::make_shared<platform::TableView>(platform::Rect(0, 0, 375, 400));
    table->registerCell(paymentModeCell::reuseIdentifier, paymentModeCell::prototype);
    table->registerCell(ListCustomCell::reuseIdentifier, ListCustomCell::prototype);

    // The literal identifier is deliberate in effect: registration used the constant, so the
    // lookup works only while the constant keeps this value.
    const auto mode = std::dynamic_pointer_cast<paymentModeCell>(table->dequeueReusableCell("paymentMode", IndexPath::forRow(0)));
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->optionIcon.lock() && mode->optionTitle.lock());
    EXPECT_TRUE(mode->optionIcon.lock()->isDescendant(mode.get()));

    const auto list = std::dynamic_pointer_cast<ListCustomCell>(table->dequeueReusableCell("ListCustomCell", IndexPath::forRow(0)));
    ASSERT_TRUE(list);
    // Outlets are weak, so each is locked before use. Being a descendant proves that the label
    // belongs to this cell's view tree and is kept alive by it.
    for (const auto& label : { list->optionTitle, list->lblTotalCost, list->lblInstallments, list->lblPlanTitle })
        EXPECT_TRUE(label.lock() && label.lock()->isDescendant(list.get()));
    EXPECT_TRUE(list->optionIcon.lock());

    // Made in code, a cell has no outlets until a scene connects them.
    const paymentModeCell bare("paymentMode");
    EXPECT_FALSE(bare.optionIcon.lock());
}

} // namespace
