#pragma once

#include "platform/ui/Color.h"

namespace tarnwick {

// The checkout's colours given as six-digit hexadecimal texts, opaque. Fixed for the process.
class Color {
public:
    static const platform::Color redColor;
    static const platform::Color gray;
    static const platform::Color startColor;
    static const platform::Color endColor;
    static const platform::Color buttonColor;
    static const platform::Color buttonStartColor;
    static const platform::Color buttonEndColor;
};

} // namespace tarnwick
