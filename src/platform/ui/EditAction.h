#pragma once

namespace tarnwick::platform {

// The names of the standard edit actions that the edit menu and its key commands ask a field about.
struct EditAction {
    static constexpr const char* cut = "cut:";
    static constexpr const char* copy = "copy:";
    static constexpr const char* paste = "paste:";
    static constexpr const char* select = "select:";
    static constexpr const char* selectAll = "selectAll:";
    static constexpr const char* deleteSelection = "delete:";
};

} // namespace tarnwick::platform
