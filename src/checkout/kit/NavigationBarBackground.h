#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/NavigationBar.h"

#include <vector>

namespace tarnwick {

// The two looks the checkout gives a navigation bar. Both also change the process-wide bar appearance,
// which every bar created afterwards takes, the host's own included.
class NavigationBarBackground {
public:
    // A left-to-right gradient as tall as the bar plus its offset from the top (the status-bar area
    // above a bar at the top); the process-wide shadow image becomes empty.
    static void setGradientBackground(platform::NavigationBar& bar, const std::vector<platform::Color>& colors);
    // A plain white bar with an empty background image, also for the process-wide appearance.
    static void setNormalBackground(platform::NavigationBar& bar);
};

} // namespace tarnwick
