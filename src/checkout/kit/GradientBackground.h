#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace tarnwick {

namespace platform {
    class View;
}

// Paints `view` with a left-to-right gradient over `frame`, replacing any gradient painted on it before,
// so screens that repaint their panels on every appearance never pile layers up.
void paintGradient(platform::View& view, platform::Rect frame, platform::Color start, platform::Color end);

} // namespace tarnwick
