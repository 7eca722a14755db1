#include "checkout/discount/DiscountCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace tarnwick {

using platform::Rect;

namespace {
    constexpr double applyWidth = 72;

    std::shared_ptr<platform::Label> label(Rect frame, const platform::Font& font, platform::Color color)
    {
        auto made = std::make_shared<platform::Label>(frame);
        made->setFont(font);
        made->setTextColor(color);
        return made;
    }
}

DiscountCell::DiscountCell(std::string reuseIdentifier)
    : TableViewCell(std::move(reuseIdentifier))
{
}

std::shared_ptr<platform::TableViewCell> DiscountCell::prototype()
{
    const double width = platform::Screen::main().bounds().width();
    const double textWidth = width - applyWidth - 40;
    auto cell = std::make_shared<DiscountCell>(reuseIdentifier);
    auto name = label(Rect(16, 6, textWidth, 22), platform::Font::boldSystemFont(16), platform::Color::black());
    auto description = label(Rect(16, 28, textWidth, 20), platform::Font::systemFont(13), platform::Color::darkGray());
    auto tnc = label(Rect(16, 48, textWidth, 16), platform::Font::systemFont(11), platform::Color::grayColor());
    tnc->setText("T&C apply");
    auto apply = std::make_shared<platform::Button>(Rect(width - applyWidth - 16, 18, applyWidth, 34));
    apply->setTitle("Apply");
    apply->setTitleColor(platform::Color::white());
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>> { name, description, tnc, apply })
        cell->contentView().addSubview(view);
    cell->lblCoupanName = name;
    cell->btnApply = apply;
    cell->lblDescription = description;
    cell->lblTnc = tnc;
    return cell;
}

} // namespace tarnwick
