#pragma once

#include "platform/ui/Geometry.h"

namespace tarnwick::platform {

// An outline for shadows: a rectangle with rounded corners (radius 0 for a plain rectangle).
struct BezierPath {
    Rect rect;
    double cornerRadius = 0;

    static BezierPath roundedRect(Rect rect, double cornerRadius) { return BezierPath { rect, cornerRadius }; }
    bool operator==(const BezierPath&) const = default;
};

} // namespace tarnwick::platform
