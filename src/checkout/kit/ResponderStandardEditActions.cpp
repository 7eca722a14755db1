/*
 * Maps each edit action to its platform name by using the enum value as an index.
 */
#include "checkout/kit/ResponderStandardEditActions.h"

#include <array>

namespace tarnwick {

const char* selector(ResponderStandardEditActions action)
{
    // The order must follow the enum's; a case added or moved there needs the same change here.
    static constexpr std::array<const char*, 13> names { "cut:", "copy:", "paste:", "select:", "selectAll:", "delete:",
        "makeTextWritingDirectionLeftToRight:", "makeTextWritingDirectionRightToLeft:", "toggleBoldface:",
        "toggleItalics:", "toggleUnderline:", "increaseSize:", "decreaseSize:" };
    return names.at(static_cast<std::size_t>(action));
}

} // namespace tarnwick
