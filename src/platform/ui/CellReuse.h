#pragma once

#include "platform/ui/CellLayout.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::platform {

// The cells of a table or collection view: the ones on show by index path, and the ones that scrolled
// away, kept by reuse identifier until a dequeue hands them out again with their old content.
template <class Cell> class CellReuse {
public:
    using Factory = std::function<std::shared_ptr<Cell>()>;

    void registerFactory(const std::string& identifier, Factory factory) { factories_[identifier] = std::move(factory); }

    std::shared_ptr<Cell> dequeue(const std::string& identifier)
    {
        auto& pool = pool_[identifier];
        if (!pool.empty()) {
            auto cell = pool.back();
            pool.pop_back();
            cell->prepareForReuse();
            return cell;
        }
        const auto factory = factories_.find(identifier);
        if (factory == factories_.end())
            return nullptr;
        auto cell = factory->second();
        if (cell)
            cell->setReuseIdentifier(identifier);
        return cell;
    }

    // Shows the cells whose frames meet `visible`: cells that left go back to the pool, new ones come
    // from `make` (the data source) and are placed in `container`.
    void tile(const CellLayout& layout, Rect visible, View& container,
        const std::function<std::shared_ptr<Cell>(const IndexPath&)>& make,
        const std::function<void(Cell&, const IndexPath&)>& willDisplay)
    {
        std::map<IndexPath, Rect> wanted;
        for (const auto& placement : layout.placements()) {
            if (intersects(placement.frame, visible))
                wanted[placement.path] = placement.frame;
        }
        for (auto it = visible_.begin(); it != visible_.end();) {
            if (wanted.contains(it->first)) {
                ++it;
                continue;
            }
            enqueue(it->second);
            it = visible_.erase(it);
        }
        for (const auto& [path, frame] : wanted) {
            auto& cell = visible_[path];
            if (!cell) {
                cell = make(path);
                if (!cell) {
                    visible_.erase(path);
                    continue;
                }
                if (cell->superview() != &container)
                    container.addSubview(cell);
                willDisplay(*cell, path);
            }
            cell->setFrame(frame);
        }
        takeAwayUnshownParked();
    }

    // Every cell on show goes back to the pool (before the data is asked again). The cells stay in their
    // container until the next tiling, which takes away only those it did not show again: a reload
    // then moves no cell out of its container and back. They go in last row first, since the pool hands
    // out its last cell first: rows asked for in order get back the cells they had, and the keyboard
    // focus stays with its row.
    void recycleAll()
    {
        for (auto it = visible_.rbegin(); it != visible_.rend(); ++it) {
            const auto& cell = it->second;
            if (!cell->reuseIdentifier().empty())
                pool_[cell->reuseIdentifier()].push_back(cell);
            parked_.push_back(cell);
        }
        visible_.clear();
    }

    std::shared_ptr<Cell> visibleCell(const IndexPath& path) const
    {
        const auto found = visible_.find(path);
        return found == visible_.end() ? nullptr : found->second;
    }

    const std::map<IndexPath, std::shared_ptr<Cell>>& visible() const { return visible_; }

    std::vector<std::shared_ptr<Cell>> visibleCells() const
    {
        std::vector<std::shared_ptr<Cell>> cells;
        for (const auto& [path, cell] : visible_)
            cells.push_back(cell);
        return cells;
    }

    std::optional<IndexPath> pathOf(const Cell& cell) const
    {
        for (const auto& [path, shown] : visible_) {
            if (shown.get() == &cell)
                return path;
        }
        return std::nullopt;
    }

private:
    static bool intersects(Rect a, Rect b)
    {
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    }

    void enqueue(const std::shared_ptr<Cell>& cell)
    {
        cell->removeFromSuperview();
        if (!cell->reuseIdentifier().empty())
            pool_[cell->reuseIdentifier()].push_back(cell);
    }

    void takeAwayUnshownParked()
    {
        for (const auto& cell : parked_) {
            if (!pathOf(*cell))
                cell->removeFromSuperview();
        }
        parked_.clear();
    }

    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> pool_;
    std::map<IndexPath, std::shared_ptr<Cell>> visible_;
    // Recycled by the last reload and still in their container.
    std::vector<std::shared_ptr<Cell>> parked_;
};

} // namespace tarnwick::platform
