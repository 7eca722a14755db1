#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace tarnwick::platform {

class ActivityIndicatorView;

// A spinning indicator in a dark rounded box, centred on a view. A view shows at most one: showing it
// again, or hiding it when none shows, changes nothing.
class ActivityOverlay : public View {
public:
    ActivityOverlay();

    static void show(View& view);
    static void hide(View& view);
    // The overlay the view shows, if any.
    static std::shared_ptr<ActivityOverlay> find(const View& view);

    ActivityIndicatorView& indicator() const;

private:
    std::shared_ptr<ActivityIndicatorView> indicator_;
};

} // namespace tarnwick::platform
