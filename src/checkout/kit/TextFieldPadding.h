#pragma once

#include "platform/ui/TextField.h"

namespace tarnwick {

// A blank margin at an edge of any text field: an empty view of the width and the field's current
// height, always shown, replacing the field's earlier view at that edge.
class TextFieldPadding {
public:
    static void setLeftPaddingPoints(platform::TextField& field, double width);
    static void setRightPaddingPoints(platform::TextField& field, double width);
};

} // namespace tarnwick
