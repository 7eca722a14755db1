#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

namespace tarnwick {

namespace platform {
    class CollectionView;
    class CollectionViewDataSource;
    class CollectionViewDelegate;
    class View;
}

// The grid of captioned tiles under the security badges, three to a line, on the mode chooser and the bank
// lists; the screen that owns it answers for its tiles.
class TileGrid {
public:
    // Between the badge strip, the grid and what follows them.
    static constexpr double gap = 8;

    static std::shared_ptr<platform::CollectionView> make(const std::shared_ptr<platform::CollectionViewDataSource>& source,
        const std::shared_ptr<platform::CollectionViewDelegate>& delegate);
    static platform::Size tileSize();
    // The badge strip at the top of `content`, when there is one; answers where the grid begins.
    static double placeBadgeStrip(platform::View* strip, platform::Rect content);
};

} // namespace tarnwick
