#pragma once

#include "platform/ui/Image.h"

#include <optional>
#include <string>

namespace tarnwick::platform {

class View;

// Draws a view tree offscreen as a person would see it, after a layout pass.
class ViewRenderer {
public:
    // The view at `scale` pixels a point; nothing for an empty view.
    static std::optional<Image> render(View& view, double scale = 2);
    // The same, written as a PNG file; false when nothing could be drawn or written.
    static bool writePng(View& view, const std::string& path, double scale = 2);
};

} // namespace tarnwick::platform
