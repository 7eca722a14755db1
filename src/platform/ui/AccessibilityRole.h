#pragma once

namespace tarnwick::platform {

// What a view is to assistive technologies.
enum class AccessibilityRole {
    group, // a plain view: only what it holds counts
    button,
    staticText,
    image,
    textField,
    row, // a row of a table or a tile of a collection
    list, // a table or a collection
};

} // namespace tarnwick::platform
