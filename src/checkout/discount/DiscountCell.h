#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace tarnwick::platform {
class Button;
class Label;
}

namespace tarnwick {

// A row of the discount list: the code, its description, the terms line of the prototype, and an Apply
// button whose action the screen attaches.
class DiscountCell : public platform::TableViewCell {
public:
    static inline const std::string reuseIdentifier = "DiscountCell";

    explicit DiscountCell(std::string reuseIdentifier = {});
    // The scene's prototype, laid out with its outlets connected.
    static std::shared_ptr<platform::TableViewCell> prototype();

    std::weak_ptr<platform::Label> lblCoupanName;
    std::weak_ptr<platform::Button> btnApply;
    std::weak_ptr<platform::Label> lblDescription;
    std::weak_ptr<platform::Label> lblTnc;
};

} // namespace tarnwick
