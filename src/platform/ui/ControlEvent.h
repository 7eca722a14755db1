#pragma once

namespace tarnwick::platform {

// The events a control sends to its targets; several can be combined with `|`.
enum class ControlEvent : unsigned {
    touchDown = 1U << 0,
    touchUpInside = 1U << 6,
    touchUpOutside = 1U << 7,
    valueChanged = 1U << 12,
    primaryActionTriggered = 1U << 13,
    editingDidBegin = 1U << 16,
    editingChanged = 1U << 17,
    editingDidEnd = 1U << 18,
    editingDidEndOnExit = 1U << 19,
};

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b)
{
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

} // namespace tarnwick::platform
