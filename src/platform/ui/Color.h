/*
 * Colours as plain values that constant expressions can use: the factories build a Color from its
 * components, and nothing here clamps them to the stated range.
 */
#pragma once

namespace tarnwick::platform {

// An RGBA colour with components from 0 to 1. Two colours are equal when their components are.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    static constexpr Color rgba(double red, double green, double blue, double alpha = 1.0)
    {
        return Color { red, green, blue, alpha };
    }
    // Leaving out alpha gives an opaque colour, although a default-built Color has alpha 0.
    static constexpr Color gray(double white, double alpha = 1.0) { return Color { white, white, white, alpha }; }

    // The system's named colours.
    static constexpr Color clear() { return Color {}; }
    static constexpr Color black() { return gray(0); }
    static constexpr Color white() { return gray(1); }
    // The 1.0 keeps the division in floating point; 1 / 3 would be integer 0, the same as black.
    static constexpr Color darkGray() { return gray(1.0 / 3); }
    static constexpr Color lightGray() { return gray(2.0 / 3); }
    static constexpr Color grayColor() { return gray(0.5); }
    static constexpr Color red() { return rgba(1, 0, 0); }
    static constexpr Color green() { return rgba(0, 1, 0); }
    static constexpr Color blue() { return rgba(0, 0, 1); }
    static constexpr Color systemBlue() { return rgba(0, 122.0 / 255, 1); }
    static constexpr Color systemGray() { return rgba(142.0 / 255, 142.0 / 255, 147.0 / 255); }
    static constexpr Color groupTableViewBackground() { return rgba(239.0 / 255, 239.0 / 255, 244.0 / 255); }

    // Replaces the alpha instead of scaling it: 0.5 asked of a colour with alpha 0.5 gives 0.5,
    // not 0.25.
    constexpr Color withAlphaComponent(double alpha) const { return Color { r, g, b, alpha }; }
    bool operator==(const Color&) const = default;
};

} // namespace tarnwick::platform
