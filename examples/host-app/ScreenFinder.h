#pragma once

#include <memory>
#include <string>

namespace tarnwick::platform {
class View;
class WebView;
}

namespace tarnwick::demo {

// Looks at the key window as a customer does: only what is visible counts, the topmost first.
class ScreenFinder {
public:
    // Whether some visible label or button shows `text`.
    static bool shows(const std::string& text);
    // Whether a visible button that can be tapped has the title `text`.
    static bool showsButton(const std::string& text);
    // Taps what shows `text`: a button with that title, the table row or collection item whose label
    // reads so, or a label that takes taps. False when nothing visible does.
    static bool tap(const std::string& text);
    // Whether the topmost visible table has a row `row` (counted from 0).
    static bool showsRow(int row);
    // Taps row `row` of the topmost visible table, scrolled into view first; false when there is none.
    static bool tapRow(int row);
    // Taps the button titled `text` in row `row` of the topmost visible table; false when there is none.
    static bool tapInRow(int row, const std::string& text);
    // Whether a visible text field has the placeholder `placeholder`.
    static bool showsField(const std::string& placeholder);
    // Taps the middle of that field: whatever takes the touch there gets it (a drop-down's button laid
    // over its field), or else the field starts editing.
    static bool tapField(const std::string& placeholder);
    // Types `text` into that field one character at a time, through the field's own input path, as the
    // keyboard would, after deleting what it held; whether it took every character.
    static bool typeInto(const std::string& placeholder, const std::string& text);
    // Taps the back control at the left of the visible navigation bar; false when there is none.
    static bool tapBack();
    // The visible web view, if any.
    static std::shared_ptr<platform::WebView> webView();
};

} // namespace tarnwick::demo
