/*
 * Supplies a collection view with badge tiles, taking their number and image names from one
 * constant list. Each answer first checks that the asking view is the strip this object was made
 * for, so a screen can pass on questions from several views. The reference to the strip is weak,
 * so the object does not keep it alive.
 */
#include "checkout/kit/SecurityBadgeStrip.h"

#include "checkout/host/Constants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/kit/ImageMeaning.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace tarnwick {

namespace {
    constexpr double badgeGap = 10;
}

SecurityBadgeStrip::SecurityBadgeStrip(std::weak_ptr<platform::CollectionView> collectionBanner)
    : collectionBanner_(std::move(collectionBanner))
{
}

std::shared_ptr<platform::CollectionView> SecurityBadgeStrip::makeCollectionView(platform::Rect frame)
{
    auto strip = std::make_shared<platform::CollectionView>(frame);
    strip->setScrollDirection(platform::ScrollDirection::horizontal);
    strip->setMinimumInteritemSpacing(badgeGap);
    strip->setMinimumLineSpacing(badgeGap);
    strip->setBackgroundColor(platform::Color::clear());
    // The badges only show something: no tap chooses them, and Tab passes them by.
    strip->setAllowsSelection(false);
    // Cells are dequeued by this same identifier, so registration has to come before the strip
    // asks for its first tile.
    strip->registerCell(CollectionBanner::reuseIdentifier, CollectionBanner::prototype);
    return strip;
}

platform::Size SecurityBadgeStrip::badgeSize()
{
    // On a screen 390 wide each badge is (390 - 30) / 4 = 90, and four badges with three gaps of
    // 10 make 390 again.
    return { (platform::Screen::main().bounds().width() - 30) / 4, 60 };
}

bool SecurityBadgeStrip::isStrip(const platform::CollectionView& asking) const
{
    const auto strip = collectionBanner_.lock();
    // Compares identity, not content; once the strip is gone nothing matches, and the answers
    // become those for a foreign view.
    return strip && strip.get() == &asking;
}

int SecurityBadgeStrip::numberOfItemsInSection(platform::CollectionView& asking, int /*section*/)
{
    return isStrip(asking) ? static_cast<int>(Constants::arrayOfbannerList.size()) : 0;
}

std::shared_ptr<platform::CollectionViewCell> SecurityBadgeStrip::cellForItemAt(
    platform::CollectionView& asking, const platform::IndexPath& path)
{
    // Dequeued before the checks because even a foreign view or a row out of range must get a cell
    // back.
    auto cell = asking.dequeueReusableCell(CollectionBanner::reuseIdentifier, path);
    const auto badge = std::dynamic_pointer_cast<CollectionBanner>(cell);
    if (!badge || !isStrip(asking) || path.row < 0 || path.row >= static_cast<int>(Constants::arrayOfbannerList.size()))
        return cell;
    // The image is set on every dequeue, since a reused tile may still show another row's badge.
    if (const auto image = badge->imgView.lock())
        ImageMeaning::show(*image, Constants::arrayOfbannerList[static_cast<std::size_t>(path.row)]);
    return cell;
}

std::optional<platform::Size> SecurityBadgeStrip::sizeForItemAt(platform::CollectionView& asking, const platform::IndexPath& /*path*/)
{
    // The zero size is a real answer, not an absent one, so the optional always holds a value.
    return isStrip(asking) ? badgeSize() : platform::Size {};
}

} // namespace tarnwick
