/*
 * Keeps one shared set of screen measurements, from which both bounds are computed on each call,
 * so a change of size shows at the next read.
 */
#include "platform/ui/Screen.h"

namespace tarnwick::platform {

namespace {
constexpr Size defaultSize { 375, 812 };
constexpr double defaultScale = 3;
}

Screen::Screen()
{
    reset();
}

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const
{
    return Rect(0, 0, size_.width, size_.height);
}

// The default 375 by 812 at scale 3 gives 1125 by 2436.
Rect Screen::nativeBounds() const
{
    return Rect(0, 0, size_.width * scale_, size_.height * scale_);
}

double Screen::scale() const
{
    return scale_;
}

UserInterfaceIdiom Screen::userInterfaceIdiom() const
{
    return idiom_;
}

// Leaves the idiom as it was; only reset() restores all three values.
void Screen::setSize(Size size, double scale)
{
    size_ = size;
    scale_ = scale;
}

void Screen::setUserInterfaceIdiom(UserInterfaceIdiom idiom)
{
    idiom_ = idiom;
}

void Screen::reset()
{
    size_ = defaultSize;
    scale_ = defaultScale;
    idiom_ = UserInterfaceIdiom::phone;
}

} // namespace tarnwick::platform
