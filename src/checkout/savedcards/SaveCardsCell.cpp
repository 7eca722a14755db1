/*
 * Builds the stored-card row in code and hands out its parts through weak outlets. The views are
 * owned by the tree under contentView, so an outlet must be locked before use and is empty once
 * its view is gone.
 */
#include "checkout/savedcards/SaveCardsCell.h"

#include "checkout/host/color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"

namespace tarnwick {

using platform::Rect;

// The parameter hides the static member of the same name; in prototype() the name means the static
// one.
SaveCardsCell::SaveCardsCell(std::string reuseIdentifier)
    : TableViewCell(std::move(reuseIdentifier))
{
}

std::shared_ptr<platform::TableViewCell> SaveCardsCell::prototype()
{
    // Frames follow from the screen width: at 390 the background is 370 wide, the number spans 72
    // to 272 and the button 280 to 360, leaving 10 inside the right edge.
    const double width = platform::Screen::main().bounds().width();
    auto cell = std::make_shared<SaveCardsCell>(reuseIdentifier);
    cell->setSelectionStyle(platform::CellSelectionStyle::none);
    auto background = std::make_shared<platform::View>(Rect(10, 4, width - 20, rowHeight - 8));
    background->layer().setCornerRadius(6);
    background->layer().setBorderWidth(1);
    background->layer().setBorderColor(platform::Color::lightGray());
    auto brand = std::make_shared<platform::ImageView>(Rect(12, 14, 48, 32));
    brand->setContentMode(platform::ContentMode::scaleAspectFit);
    auto number = std::make_shared<platform::Label>(Rect(72, 0, width - 190, rowHeight - 8));
    number->setFont(platform::Font::systemFont(16));
    number->setTextColor(color::textColor);
    auto remove = std::make_shared<platform::Button>(Rect(width - 110, 12, 80, 36));
    remove->setTitle("Remove");
    remove->setTitleColor(color::textColor);
    remove->titleLabel().setFont(platform::Font::systemFont(14));
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { brand, number, remove })
        background->addSubview(part);
    cell->contentView().addSubview(background);
    cell->lblCardNumber = number;
    cell->btnDeleteCard = remove;
    cell->viewOfbg = background;
    cell->imgCards = brand;
    return cell;
}

} // namespace tarnwick
