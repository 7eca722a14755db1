#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace tarnwick::platform {
class Button;
class ImageView;
class Label;
}

namespace tarnwick {

// A row of the coupon table: the coupon's logo, title and brand, its "Worth" line, the check mark of a
// chosen coupon and the button that opens the coupon's details. The coupon screen fills it.
class couponTableViewCell : public platform::TableViewCell {
public:
    static constexpr double rowHeight = 104;

    explicit couponTableViewCell(std::string reuseIdentifier = {});
    // The scene's prototype: the cell laid out with its outlets connected (register it with the table).
    static std::shared_ptr<platform::TableViewCell> prototype(const std::string& reuseIdentifier);
    // The row cell that `view` lies in, if any.
    static std::shared_ptr<couponTableViewCell> enclosing(const platform::View& view);

    void layoutSubviews() override;
    // The check mark of a chosen coupon, and the row's selected state for assistive technologies.
    void showChosen(bool chosen);

    std::weak_ptr<platform::Button> viewDetails;
    std::weak_ptr<platform::ImageView> couponImage;
    std::weak_ptr<platform::Label> couponTitle;
    std::weak_ptr<platform::Label> couponProvider;
    std::weak_ptr<platform::Label> couponMiniAmount;
    std::weak_ptr<platform::Button> isSelectedCheckbox;
};

} // namespace tarnwick
