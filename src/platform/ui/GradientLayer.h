#pragma once

#include "platform/ui/Layer.h"

#include <optional>
#include <vector>

namespace tarnwick::platform {

// A layer filled with a linear gradient. Points are in the layer's unit space ((0, 0) top left,
// (1, 1) bottom right); without locations the colours are spread evenly.
class GradientLayer : public Layer {
public:
    GradientLayer() = default;

    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> colors);
    Point startPoint() const { return startPoint_; }
    void setStartPoint(Point point);
    Point endPoint() const { return endPoint_; }
    void setEndPoint(Point point);
    const std::optional<std::vector<double>>& locations() const { return locations_; }
    void setLocations(std::optional<std::vector<double>> locations);

private:
    std::vector<Color> colors_;
    Point startPoint_ { 0.5, 0 };
    Point endPoint_ { 0.5, 1 };
    std::optional<std::vector<double>> locations_;
};

} // namespace tarnwick::platform
