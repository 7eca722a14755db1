#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

#include <optional>
#include <vector>

namespace tarnwick::platform {

// Where every row or item of a table or collection view goes, in content coordinates, and how many each
// section holds; worked out afresh on each layout pass and looked up by point or by index path.
class CellLayout {
public:
    struct Placement {
        IndexPath path;
        Rect frame;
    };

    void clear();
    // Sections are added in order; their cells are placed after.
    void addSection(int count);
    void place(const IndexPath& path, Rect frame);

    int numberOfSections() const;
    int count(int section) const;
    const std::vector<Placement>& placements() const { return placements_; }
    std::optional<IndexPath> pathAt(Point point) const;
    std::optional<Rect> frameOf(const IndexPath& path) const;

private:
    std::vector<Placement> placements_;
    std::vector<int> counts_;
};

} // namespace tarnwick::platform
