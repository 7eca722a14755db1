#pragma once

namespace tarnwick {

// The standard edit actions a field can be asked about, each standing for its platform action name.
enum class ResponderStandardEditActions {
    cut,
    copy,
    paste,
    select,
    selectAll,
    deleteAction, // "delete" is a keyword here
    makeTextWritingDirectionLeftToRight,
    makeTextWritingDirectionRightToLeft,
    toggleBoldface,
    toggleItalics,
    toggleUnderline,
    increaseSize,
    decreaseSize,
};

// The platform action name of the case: "cut:", "copy:", ... "decreaseSize:".
const char* selector(ResponderStandardEditActions action);

} // namespace tarnwick
