#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"

#include <memory>

namespace tarnwick {

// The row of security badges that six payment screens show in their `collectionBanner`. The screen owns
// one of these and makes it the strip's data source and delegate; a screen with a second collection view
// answers for it itself and hands the strip's questions here (`isStrip` tells which is which).
// Any other collection view asking gets no items, unfilled tiles and a zero size. Taps do nothing.
class SecurityBadgeStrip : public platform::CollectionViewDataSource, public platform::CollectionViewDelegate {
public:
    explicit SecurityBadgeStrip(std::weak_ptr<platform::CollectionView> collectionBanner);

    // The scene's strip: one horizontal row at full width with the badge tile registered; four badges
    // with their 10-point gaps fill the screen's width exactly.
    static std::shared_ptr<platform::CollectionView> makeCollectionView(platform::Rect frame);
    // A quarter of (main screen width - 30) wide, 60 high, whatever the number of badges.
    static platform::Size badgeSize();

    bool isStrip(const platform::CollectionView& asking) const;

    int numberOfItemsInSection(platform::CollectionView& asking, int section) override;
    // A "CollectionBanner" tile; for the strip its image shows the badge of the row, its caption untouched.
    std::shared_ptr<platform::CollectionViewCell> cellForItemAt(platform::CollectionView& asking, const platform::IndexPath& path) override;
    std::optional<platform::Size> sizeForItemAt(platform::CollectionView& asking, const platform::IndexPath& path) override;

private:
    std::weak_ptr<platform::CollectionView> collectionBanner_;
};

} // namespace tarnwick
