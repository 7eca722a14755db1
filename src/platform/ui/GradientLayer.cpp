/*
 * Each setter hands its field and the new value to the same update call instead of assigning, so
 * all four properties change one way.
 */
#include "platform/ui/GradientLayer.h"

namespace tarnwick::platform {

void GradientLayer::setColors(std::vector<Color> colors)
{
    update(colors_, colors);
}

void GradientLayer::setStartPoint(Point point)
{
    update(startPoint_, point);
}

void GradientLayer::setEndPoint(Point point)
{
    update(endPoint_, point);
}

void GradientLayer::setLocations(std::optional<std::vector<double>> locations)
{
    update(locations_, locations);
}

} // namespace tarnwick::platform
