/*
 * Lays out one row of the payment mode list in code, ready for a screen to fill through the cell's
 * weak outlets.
 */
#include "checkout/kit/paymentModeCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace tarnwick {

paymentModeCell::paymentModeCell(std::string reuseIdentifier)
    : TableViewCell(std::move(reuseIdentifier))
{
}

std::shared_ptr<platform::TableViewCell> paymentModeCell::prototype()
{
    const double width = platform::Screen::main().bounds().width();
    auto cell = std::make_shared<paymentModeCell>(reuseIdentifier);
    auto icon = std::make_shared<platform::ImageView>(platform::Rect(16, 10, 30, 30));
    icon->setContentMode(platform::ContentMode::scaleAspectFit);
    // Starts 16 points after the icon's right edge at 46 and stops 16 short of the screen's: a
    // width of 320 gives 62 to 304.
    auto title = std::make_shared<platform::Label>(platform::Rect(62, 0, width - 78, 50));
    title->setFont(platform::Font::systemFont(16));
    cell->contentView().addSubview(icon);
    cell->contentView().addSubview(title);
    cell->optionIcon = icon;
    cell->optionTitle = title;
    return cell;
}

} // namespace tarnwick
