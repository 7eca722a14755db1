#pragma once

#include "platform/ui/Color.h"

namespace tarnwick {

// The colours the styled storyboard controls fix when a scene builds them.
struct StyledColors {
    static constexpr platform::Color green = platform::Color::rgba(162 / 255.0, 205 / 255.0, 58 / 255.0);
    static constexpr platform::Color purple = platform::Color::rgba(106 / 255.0, 49 / 255.0, 144 / 255.0);
    static constexpr platform::Color lightGrey = platform::Color::rgba(189 / 255.0, 189 / 255.0, 189 / 255.0);
};

} // namespace tarnwick
