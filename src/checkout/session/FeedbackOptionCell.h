#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

namespace tarnwick {

namespace platform {
    class ImageView;
    class Label;
}

// A row of the cancellation reasons: a radio image and the reason; a radio button to assistive
// technologies, checked when its reason is the chosen one.
class FeedbackOptionCell : public platform::TableViewCell {
public:
    static inline const std::string reuseIdentifier = "FeedbackOptionCell";

    FeedbackOptionCell();

    void layoutSubviews() override;

    std::weak_ptr<platform::ImageView> imgOption;
    std::weak_ptr<platform::Label> lblOptionName;
};

} // namespace tarnwick
