#pragma once

#include "platform/ui/IndexPath.h"

#include <memory>

namespace tarnwick::platform {

class CollectionView;
class CollectionViewCell;

// What a collection view asks about its items.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView&, const IndexPath&) = 0;
};

} // namespace tarnwick::platform
