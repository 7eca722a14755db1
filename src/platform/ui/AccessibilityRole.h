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
    checkBox, // checked or not (View::setAccessibilityChecked)
    radioButton, // one choice of several, checked when it is the chosen one
    alert, // a message that asks for an answer; its message is its description
    dialog, // a panel that asks a question of its own controls, named by its question
    notification, // a message that asks nothing (a toast, an inline error), named by its words
    window, // a top-level window, named by its title
    comboBox, // a control that opens a list to choose from; what it holds is its value
};

} // namespace tarnwick::platform
