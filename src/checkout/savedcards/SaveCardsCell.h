#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace tarnwick::platform {
class Button;
class ImageView;
class Label;
class View;
}

namespace tarnwick {

// A row of the stored-card table: the card's brand image, its masked number and a button that removes
// it. The background view carries the selection mark. The saved-card screen fills every row.
class SaveCardsCell : public platform::TableViewCell {
public:
    static inline const std::string reuseIdentifier = "SaveCardsCell";
    static constexpr double rowHeight = 68;

    explicit SaveCardsCell(std::string reuseIdentifier = {});
    // The scene's prototype: the row laid out with its outlets connected (register it with the table).
    static std::shared_ptr<platform::TableViewCell> prototype();

    std::weak_ptr<platform::Label> lblCardNumber;
    std::weak_ptr<platform::Button> btnDeleteCard;
    std::weak_ptr<platform::View> viewOfbg;
    std::weak_ptr<platform::ImageView> imgCards;
};

} // namespace tarnwick
