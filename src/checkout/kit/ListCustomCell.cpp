/*
 * Lays out one row cell that serves two kinds of list, with both sets of views present in the same
 * space. A screen fills one set and leaves the other blank. The content view owns the views and
 * the cell reaches them through weak outlets.
 */
#include "checkout/kit/ListCustomCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace tarnwick {

namespace {
    // Shared set-up for the four labels, which differ only in frame, font size and alignment.
    std::shared_ptr<platform::Label> label(platform::Rect frame, double size, platform::TextAlignment alignment)
    {
        auto made = std::make_shared<platform::Label>(frame);
        made->setFont(platform::Font::systemFont(size));
        made->setTextAlignment(alignment);
        return made;
    }
}

ListCustomCell::ListCustomCell(std::string reuseIdentifier)
    : TableViewCell(std::move(reuseIdentifier))
{
}

std::shared_ptr<platform::TableViewCell> ListCustomCell::prototype()
{
    using platform::TextAlignment;
    // Widths come from the main screen when the prototype is made, not from the table.
    const double width = platform::Screen::main().bounds().width();
    auto cell = std::make_shared<ListCustomCell>(reuseIdentifier);
    auto icon = std::make_shared<platform::ImageView>(platform::Rect(16, 10, 30, 30));
    icon->setContentMode(platform::ContentMode::scaleAspectFit);
    // On a 400-wide screen the title runs from 62 to 384, clear of the icon that ends at 46 and 16
    // short of the right edge.
    auto title = label(platform::Rect(62, 0, width - 78, 50), 16, TextAlignment::left);
    // Starts at the icon's left edge and so overlaps it, which works because a row shows either
    // the bank views or the plan views.
    auto planTitle = label(platform::Rect(16, 4, width * 0.6, 24), 16, TextAlignment::left);
    auto installments = label(platform::Rect(16, 26, width * 0.6, 20), 13, TextAlignment::left);
    // At 400 wide this starts at 240 and is 144 wide, ending at 384 like the title.
    auto totalCost = label(platform::Rect(width * 0.6, 0, width * 0.4 - 16, 50), 15, TextAlignment::right);
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>> { icon, title, planTitle, installments, totalCost })
        cell->contentView().addSubview(view);
    cell->optionIcon = icon;
    cell->optionTitle = title;
    cell->lblTotalCost = totalCost;
    cell->lblInstallments = installments;
    cell->lblPlanTitle = planTitle;
    return cell;
}

} // namespace tarnwick
