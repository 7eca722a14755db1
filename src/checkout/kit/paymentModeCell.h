#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace tarnwick::platform {
class ImageView;
class Label;
}

namespace tarnwick {

// A row of the mode list: the mode's icon and name, filled by the screen that dequeues it.
class paymentModeCell : public platform::TableViewCell {
public:
    static inline const std::string reuseIdentifier = "paymentMode";

    explicit paymentModeCell(std::string reuseIdentifier = {});
    // The scene's prototype: the cell laid out with its outlets connected (register it with the table).
    static std::shared_ptr<platform::TableViewCell> prototype();

    std::weak_ptr<platform::ImageView> optionIcon;
    std::weak_ptr<platform::Label> optionTitle;
};

} // namespace tarnwick
