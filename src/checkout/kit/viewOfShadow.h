#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <optional>

namespace tarnwick {

// A panel with rounded corners and a drop shadow. A scene may set the five values by name; the layer
// takes them (and a shadow outline over the current bounds) on every layout pass.
class viewOfShadow : public platform::View {
public:
    explicit viewOfShadow(platform::Rect frame = {});

    double cornerRadius = 2;
    std::int64_t shadowOffsetWidth = 0;
    std::int64_t shadowOffsetHeight = 1;
    std::optional<platform::Color> shadowColor = platform::Color::lightGray();
    // Handed to the layer as it is (1.5 by default: more than fully opaque draws as opaque).
    float shadowOpacity = 1.5F;

    void layoutSubviews() override;
};

} // namespace tarnwick
