#pragma once

#include "platform/ui/Geometry.h"

namespace tarnwick::platform {

enum class UserInterfaceIdiom { phone, pad };

// The device's main screen. Its size is ours to choose (a phone of 375 by 812 points at 3 pixels a point
// unless a test or the host picks another), so that layouts come out the same on every machine.
class Screen {
public:
    static Screen& main();

    // Origin (0, 0), the screen's size in points.
    Rect bounds() const;
    // The bounds in pixels: the size times the scale.
    Rect nativeBounds() const;
    double scale() const;
    UserInterfaceIdiom userInterfaceIdiom() const;

    void setSize(Size size, double scale = 3);
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom);
    // Back to the 375 by 812 phone at scale 3.
    void reset();

private:
    Screen();

    Size size_;
    double scale_ = 3;
    UserInterfaceIdiom idiom_ = UserInterfaceIdiom::phone;
};

} // namespace tarnwick::platform
