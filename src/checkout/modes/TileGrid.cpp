/*
 * Configures the tile grid and supplies its measurements. The insets and spacing set in `make` and
 * the width from `tileSize` depend on each other: changing one alone can break the three tiles to
 * a line.
 */
#include "checkout/modes/TileGrid.h"

#include "checkout/kit/CollectionBanner.h"
#include "checkout/kit/SecurityBadgeStrip.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"

namespace tarnwick {

namespace {
    constexpr double tileHeight = 101;
    // Three tiles of (width - 23) / 3 with these insets and spacing fit one line of the screen's width.
    constexpr double gridInset = 5;
    constexpr double gridSpacing = 6;
} // namespace

std::shared_ptr<platform::CollectionView> TileGrid::make(
    const std::shared_ptr<platform::CollectionViewDataSource>& source,
    const std::shared_ptr<platform::CollectionViewDelegate>& delegate)
{
    auto grid = std::make_shared<platform::CollectionView>();
    grid->registerCell(CollectionBanner::reuseIdentifier, CollectionBanner::prototype);
    grid->setSectionInset({ gridInset, gridInset, gridInset, gridInset });
    grid->setMinimumInteritemSpacing(gridSpacing);
    grid->setMinimumLineSpacing(gridSpacing);
    grid->setDataSource(source);
    grid->setDelegate(delegate);
    return grid;
}

platform::Size TileGrid::tileSize()
{
    // The 23 covers two insets of 5 and two gaps of 6, which make 22, plus 1 to spare. On a screen
    // 320 wide a tile is 99, and the line takes 297 + 22 = 319.
    return platform::Size { (platform::Screen::main().bounds().width() - 23) / 3, tileHeight };
}

double TileGrid::placeBadgeStrip(platform::View* strip, platform::Rect content)
{
    const double top = content.minY() + gap;
    // The gap above is kept even without a strip: content starting at 95 puts the grid at 103.
    if (!strip)
        return top;
    strip->setFrame(platform::Rect(0, top, content.width(), SecurityBadgeStrip::badgeSize().height));
    return strip->frame().maxY() + gap;
}

} // namespace tarnwick
