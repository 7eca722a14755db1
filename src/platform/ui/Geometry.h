/*
 * Plain value types for positions, sizes, rectangles and edge distances, with y growing downwards
 * from minY to maxY. Equality compares the doubles exactly, without a tolerance.
 */
#pragma once

namespace tarnwick::platform {

// Geometry in points; one point is one device-independent pixel of the host window.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    // Has to be asked for, because the constructor below suppresses the implicit one.
    Rect() = default;
    Rect(double x, double y, double width, double height)
        : origin { x, y }
        , size { width, height }
    {
    }

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // The left and top edges belong to the rectangle, the right and bottom ones do not: with x
    // from 0 to 10, 0 is inside and 10 is not. Rectangles side by side share no point, and an
    // empty one contains none.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

} // namespace tarnwick::platform
