/*
 * Builds, marks and lays out one coupon row. The prototype creates the subviews and leaves weak
 * outlets, which the table's data source fills for each coupon, while layout places them at fixed
 * heights beside the logo. The way back, from a tapped button to its row, is the climb through the
 * superviews in enclosing.
 */
#include "checkout/coupon/couponTableViewCell.h"

#include "checkout/host/color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace tarnwick {

using platform::Rect;

namespace {

    constexpr double logoSize = 56;
    constexpr double margin = 16;
    // Texts start at 16 + 56 + 14 = 86, clear of the logo.
    constexpr double textLeft = margin + logoSize + 14;
    constexpr double checkSize = 26;

    std::shared_ptr<platform::Label> label(const platform::Font& font, platform::Color colour)
    {
        auto made = std::make_shared<platform::Label>();
        made->setFont(font);
        made->setTextColor(colour);
        return made;
    }

    template <class T> void place(const std::weak_ptr<T>& outlet, Rect frame)
    {
        if (const auto view = outlet.lock())
            view->setFrame(frame);
    }

} // namespace

couponTableViewCell::couponTableViewCell(std::string reuseIdentifier)
    : TableViewCell(std::move(reuseIdentifier))
{
}

std::shared_ptr<platform::TableViewCell> couponTableViewCell::prototype(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<couponTableViewCell>(reuseIdentifier);
    // A tap leaves no highlight of its own, since the tick is what shows the choice.
    cell->setSelectionStyle(platform::CellSelectionStyle::none);
    auto logo = std::make_shared<platform::ImageView>();
    logo->setContentMode(platform::ContentMode::scaleAspectFit);
    auto title = label(platform::Font::boldSystemFont(16), platform::Color::black());
    auto brand = label(platform::Font::systemFont(14), color::worthLabelColor);
    auto worth = label(platform::Font::systemFont(14), color::worthLabelColor);
    auto details = std::make_shared<platform::Button>();
    details->setTitle("View details");
    details->setTitleColor(color::textColor);
    details->titleLabel().setFont(platform::Font::systemFont(13));
    auto check = std::make_shared<platform::Button>();
    check->setImage(platform::Image::named("checkbox_check"));
    // The tick is a button only for its image. With interaction off, a tap on it goes to the row,
    // which does the choosing.
    check->setUserInteractionEnabled(false);
    // The row says whether it is chosen; the tick only shows it.
    check->setAccessibilityElementsHidden(true);
    check->setHidden(true);
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>> { logo, title, brand, worth, details, check })
        cell->contentView().addSubview(view);
    // The content view owns the subviews; the outlets are weak, which is why each use locks them
    // first.
    cell->couponImage = logo;
    cell->couponTitle = title;
    cell->couponProvider = brand;
    cell->couponMiniAmount = worth;
    cell->viewDetails = details;
    cell->isSelectedCheckbox = check;
    return cell;
}

// Climbs from the view's parent, so a cell passed in does not find itself. Returns null when no
// coupon cell lies above. The cell must be owned by a shared_ptr, as the table's cells are.
std::shared_ptr<couponTableViewCell> couponTableViewCell::enclosing(const platform::View& view)
{
    for (platform::View* ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        if (dynamic_cast<couponTableViewCell*>(ancestor))
            return std::static_pointer_cast<couponTableViewCell>(ancestor->shared_from_this());
    }
    return nullptr;
}

// Sets both the tick and the selected state in either direction, so one call is enough to bring a
// reused cell up to date.
void couponTableViewCell::showChosen(bool chosen)
{
    if (const auto check = isSelectedCheckbox.lock())
        check->setHidden(!chosen);
    setAccessibilitySelected(chosen);
}

void couponTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const double width = bounds().width();
    // At a width of 320 this leaves 320 - 86 - 26 - 32 = 176, so texts end at 262 and the tick
    // starts at 278, one margin further on.
    const double textWidth = std::max(0.0, width - textLeft - checkSize - 2 * margin);
    place(couponImage, Rect(margin, 16, logoSize, logoSize));
    place(couponTitle, Rect(textLeft, 10, textWidth, 22));
    place(couponProvider, Rect(textLeft, 32, textWidth, 18));
    place(couponMiniAmount, Rect(textLeft, 52, textWidth, 20));
    place(viewDetails, Rect(textLeft - 6, 72, 96, 26));
    // Centred by the fixed row height and not by the bounds, so it fits as long as the table gives
    // its rows that same height.
    place(isSelectedCheckbox, Rect(width - margin - checkSize, (rowHeight - checkSize) / 2, checkSize, checkSize));
}

} // namespace tarnwick
