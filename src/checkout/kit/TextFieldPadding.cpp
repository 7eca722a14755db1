/*
 * Insets a text field's content by placing a blank view at its left or right edge.
 */
#include "checkout/kit/TextFieldPadding.h"

#include <memory>

namespace tarnwick {

namespace {
    std::shared_ptr<platform::View> padding(const platform::TextField& field, double width)
    {
        // The height is read once, at the call; resizing the field later does not go through here
        // again.
        return std::make_shared<platform::View>(platform::Rect(0, 0, width, field.frame().height()));
    }
}

void TextFieldPadding::setLeftPaddingPoints(platform::TextField& field, double width)
{
    field.setLeftView(padding(field, width));
    field.setLeftViewMode(platform::TextFieldViewMode::always);
}

void TextFieldPadding::setRightPaddingPoints(platform::TextField& field, double width)
{
    field.setRightView(padding(field, width));
    field.setRightViewMode(platform::TextFieldViewMode::always);
}

} // namespace tarnwick
