#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

#include <optional>

namespace tarnwick::platform {

class CollectionView;

// What a collection view tells about taps and asks about its flow layout; an answer of nothing takes
// the collection view's own value.
class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;

    virtual void didSelectItemAt(CollectionView&, const IndexPath&) { }
    virtual void didDeselectItemAt(CollectionView&, const IndexPath&) { }
    virtual std::optional<Size> sizeForItemAt(CollectionView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<double> minimumInteritemSpacingForSectionAt(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumLineSpacingForSectionAt(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<EdgeInsets> insetForSectionAt(CollectionView&, int) { return std::nullopt; }
};

} // namespace tarnwick::platform
