/*
 * Turns down six edit actions by comparing the asked name with a fixed list, and leaves every
 * other action to the base text field.
 */
#include "checkout/kit/CustomUITextField.h"

#include "platform/ui/EditAction.h"

#include <array>

namespace tarnwick {

CustomUITextField::CustomUITextField(platform::Rect frame)
    : platform::TextField(frame)
{
}

bool CustomUITextField::canPerformAction(const std::string& action, const void* sender) const
{
    using platform::EditAction;
    // Built once, on the first question, and shared by all fields; matching is by exact name.
    static const std::array<std::string, 6> refused { EditAction::select, EditAction::selectAll, EditAction::cut,
        EditAction::copy, EditAction::paste, EditAction::deleteSelection };
    for (const auto& name : refused) {
        if (action == name)
            return false;
    }
    return platform::TextField::canPerformAction(action, sender);
}

} // namespace tarnwick
