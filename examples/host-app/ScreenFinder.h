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
    // Taps what shows `text`: a button with that title, or the table row or collection item whose label
    // reads so. False when nothing visible does.
    static bool tap(const std::string& text);
    // Taps the back control at the left of the visible navigation bar; false when there is none.
    static bool tapBack();
    // The visible web view, if any.
    static std::shared_ptr<platform::WebView> webView();
};

} // namespace tarnwick::demo
