#pragma once

#include <compare>

namespace tarnwick::platform {

// A row (or item) within a section of a table or collection view.
struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath forRow(int row, int section = 0) { return IndexPath { section, row }; }
    static IndexPath forItem(int item, int section = 0) { return IndexPath { section, item }; }
    int item() const { return row; }
    auto operator<=>(const IndexPath&) const = default;
};

} // namespace tarnwick::platform
