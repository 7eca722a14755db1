#pragma once

#include "platform/ui/Color.h"

namespace tarnwick {

namespace detail {
// An opaque colour from 0-255 components, each exactly n / 255.
constexpr platform::Color rgb255(int red, int green, int blue)
{
    return platform::Color::rgba(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}
} // namespace detail

// The checkout's colours given by components. The four variables take the colours of the checkout's
// own navigation bar at every checkout (see PayWithTarnwick); they are read and written on the main
// thread only.
class color {
public:
    static inline platform::Color navigationColor = detail::rgb255(26, 60, 150);
    static inline platform::Color barTintColor = detail::rgb255(26, 60, 150);
    static inline platform::Color timerLabelColor = platform::Color::white();
    static constexpr platform::Color priceLabelColor = detail::rgb255(0, 102, 0);
    static constexpr platform::Color worthLabelColor = detail::rgb255(92, 94, 102);
    static inline platform::Color white = detail::rgb255(255, 255, 255);
    static constexpr platform::Color textColor = detail::rgb255(26, 60, 150);
    static constexpr platform::Color grayLightShade = detail::rgb255(220, 220, 220);
    static constexpr platform::Color mainViewBackground = detail::rgb255(240, 240, 240);
    static constexpr platform::Color progressBarColor = detail::rgb255(183, 28, 28);
    static constexpr platform::Color errorMsgDescription = detail::rgb255(51, 51, 51);
    static constexpr platform::Color green = detail::rgb255(50, 144, 68);
};

} // namespace tarnwick
