#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace tarnwick::platform {
class ImageView;
class Label;
}

namespace tarnwick {

// A row of the bank, issuer and EMI-plan lists: bank rows fill the icon and title, plan rows the plan
// title, instalments and total cost. The screen that dequeues it fills it.
class ListCustomCell : public platform::TableViewCell {
public:
    static inline const std::string reuseIdentifier = "ListCustomCell";

    explicit ListCustomCell(std::string reuseIdentifier = {});
    // The scene's prototype: the cell laid out with its outlets connected (register it with the table).
    static std::shared_ptr<platform::TableViewCell> prototype();

    std::weak_ptr<platform::ImageView> optionIcon;
    std::weak_ptr<platform::Label> optionTitle;
    std::weak_ptr<platform::Label> lblTotalCost;
    std::weak_ptr<platform::Label> lblInstallments;
    std::weak_ptr<platform::Label> lblPlanTitle;
};

} // namespace tarnwick
