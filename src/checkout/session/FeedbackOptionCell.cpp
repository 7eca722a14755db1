/*
 * Builds one row of a reason list: a fixed radio image, and a label stretched to the row on each
 * layout pass.
 */
#include "checkout/session/FeedbackOptionCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tarnwick {

FeedbackOptionCell::FeedbackOptionCell()
    : TableViewCell(reuseIdentifier)
{
    setAccessibilityRole(platform::AccessibilityRole::radioButton);
    auto image = std::make_shared<platform::ImageView>(platform::Rect(12, 11, 22, 22));
    auto name = std::make_shared<platform::Label>(platform::Rect(44, 0, 260, 44));
    name->setFont(platform::Font::systemFont(15));
    contentView().addSubview(image);
    contentView().addSubview(name);
    // Both outlets are weak, so after the constructor only the content view can keep these views
    // alive.
    imgOption = image;
    lblOptionName = name;
}

void FeedbackOptionCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // 320 wide content gives a 268 wide label.
    if (const auto name = lblOptionName.lock())
        name->setFrame(platform::Rect(44, 0, contentView().bounds().width() - 52, contentView().bounds().height()));
}

} // namespace tarnwick
