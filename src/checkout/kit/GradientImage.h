#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Image.h"

#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

// Left-to-right gradients and the pictures made from them (bar backgrounds, panels).
class GradientImage {
public:
    // A gradient running from the left edge to the right edge, the same at every height; the colours
    // keep their order and are spread evenly.
    static std::shared_ptr<platform::GradientLayer> makeLayer(platform::Rect frame, const std::vector<platform::Color>& colors);
    // The layer drawn at the size of its bounds; nothing when it has no area.
    static std::optional<platform::Image> creatGradientImage(const platform::GradientLayer& layer);
};

} // namespace tarnwick
