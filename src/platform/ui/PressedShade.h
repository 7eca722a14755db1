#pragma once

// How a control held by the pointer or by Space looks (internal to the platform layer): darker, whatever
// it looks like, dark enough to see on white and on the blue bars alike.
class QWidget;

namespace tarnwick::platform {

class PressedShade {
public:
    // Darkens `widget`, within its rounded corners; drawn over its background, beneath its title, its
    // image and its subviews.
    static void paint(QWidget& widget, double cornerRadius);
};

} // namespace tarnwick::platform
