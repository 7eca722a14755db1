/*
 * Records cell frames and section counts as two independent lists and answers lookups by scanning
 * the frames in the order they were placed. Nothing checks the placements against the counts, so
 * the caller must keep them in step and clear both before a new pass.
 */
#include "platform/ui/CellLayout.h"

namespace tarnwick::platform {

void CellLayout::clear()
{
    placements_.clear();
    counts_.clear();
}

void CellLayout::addSection(int count)
{
    counts_.push_back(count);
}

void CellLayout::place(const IndexPath& path, Rect frame)
{
    placements_.push_back({ path, frame });
}

int CellLayout::numberOfSections() const
{
    return int(counts_.size());
}

int CellLayout::count(int section) const
{
    // A section out of range, negative included, counts as empty.
    return section >= 0 && section < int(counts_.size()) ? counts_[std::size_t(section)] : 0;
}

std::optional<IndexPath> CellLayout::pathAt(Point point) const
{
    // Where frames overlap, the cell placed first wins.
    for (const auto& placement : placements_) {
        if (placement.frame.contains(point))
            return placement.path;
    }
    return std::nullopt;
}

std::optional<Rect> CellLayout::frameOf(const IndexPath& path) const
{
    for (const auto& placement : placements_) {
        if (placement.path == path)
            return placement.frame;
    }
    return std::nullopt;
}

} // namespace tarnwick::platform
