/*
 * Builds an image-and-caption tile and divides its height between the two at layout time. The
 * prototype hangs both views on the content view, which keeps them alive, while the cell's outlets
 * are weak and are locked before use. Layout reads the caption's text to decide how much room the
 * image gets.
 */
#include "checkout/kit/CollectionBanner.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tarnwick {

namespace {
    constexpr double inset = 4;
    constexpr double captionHeight = 18;
}

CollectionBanner::CollectionBanner(platform::Rect frame)
    : CollectionViewCell(frame)
{
}

std::shared_ptr<platform::CollectionViewCell> CollectionBanner::prototype()
{
    auto cell = std::make_shared<CollectionBanner>();
    auto image = std::make_shared<platform::ImageView>();
    image->setContentMode(platform::ContentMode::scaleAspectFit);
    auto caption = std::make_shared<platform::Label>();
    caption->setFont(platform::Font::systemFont(12));
    caption->setTextAlignment(platform::TextAlignment::center);
    cell->contentView().addSubview(image);
    cell->contentView().addSubview(caption);
    cell->imgView = image;
    cell->lblTitle = caption;
    return cell;
}

void CollectionBanner::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const platform::Rect area = bounds();
    const auto caption = lblTitle.lock();
    // Missing and empty text both count as no caption, so the image then takes the caption's line
    // as well.
    const bool hasCaption = caption && caption->text() && !caption->text()->empty();
    // In a tile 100 high with a caption the image gets 100 - 8 - 18 = 74, from 4 to 78, and the
    // caption runs from 78 to 96. Very low tiles would give a negative height, hence the clamp to
    // zero below.
    const double imageHeight = area.height() - 2 * inset - (hasCaption ? captionHeight : 0);
    if (const auto image = imgView.lock())
        image->setFrame(platform::Rect(inset, inset, area.width() - 2 * inset, std::max(0.0, imageHeight)));
    if (caption)
        caption->setFrame(platform::Rect(0, area.height() - inset - captionHeight, area.width(), captionHeight));
}

} // namespace tarnwick
