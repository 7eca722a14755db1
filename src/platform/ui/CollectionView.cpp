/*
 * Arranges items in lines that wrap across the scroll direction and keeps cells only for those in
 * sight. Layout passes ask the data source and delegate for counts and measures, store the frames,
 * then tile; scrolling only tiles against the stored frames. Point, path and count queries read
 * that stored layout, so they reflect the last pass and not the data source's present state. A
 * reload also drops the selection and asks for the visible cells anew.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

namespace tarnwick::platform {

CollectionView::CollectionView(Rect frame)
    : ScrollView(frame)
{
}

void CollectionView::registerCell(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> factory)
{
    cells_.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier, const IndexPath&)
{
    return cells_.dequeue(identifier);
}

void CollectionView::reloadData()
{
    // Data source and delegate calls below may release the view's last owner; this keeps it alive
    // until the end.
    const auto keep = weak_from_this().lock();
    // Set before anything else, so that a layout pass reached from inside the reload does not
    // start another one.
    loaded_ = true;
    // Cleared before tiling, which reads it to mark each new cell. The delegate is not told.
    selected_.reset();
    // Must come before tiling: it fills the pool that the data source dequeues from, and with no
    // cell left on show tiling asks for each visible one again.
    cells_.recycleAll();
    computeLayout();
    tile();
}

int CollectionView::numberOfSections() const
{
    return layout_.numberOfSections();
}

int CollectionView::numberOfItems(int section) const
{
    return layout_.count(section);
}

// The flow, worked out along the scroll direction's cross axis ("across") and its own axis ("along").
void CollectionView::computeLayout()
{
    layout_.clear();
    auto source = dataSource();
    auto watcher = delegate();
    const bool vertical = direction_ == ScrollDirection::vertical;
    const double extent = vertical ? bounds().width() : bounds().height();
    double along = 0;
    const int sections = source ? std::max(0, source->numberOfSections(*this)) : 0;
    for (int section = 0; section < sections; ++section) {
        const int items = std::max(0, source->numberOfItemsInSection(*this, section));
        layout_.addSection(items);
        // The delegate may answer for each section separately; where it gives no value, the view's
        // own setting applies.
        const EdgeInsets inset = (watcher ? watcher->insetForSectionAt(*this, section) : std::nullopt).value_or(sectionInset_);
        const double interitem = (watcher ? watcher->minimumInteritemSpacingForSectionAt(*this, section) : std::nullopt).value_or(interitemSpacing_);
        const double lineGap = (watcher ? watcher->minimumLineSpacingForSectionAt(*this, section) : std::nullopt).value_or(lineSpacing_);
        const double startAcross = vertical ? inset.left : inset.top;
        const double endAcross = extent - (vertical ? inset.right : inset.bottom);
        along += vertical ? inset.top : inset.left;
        double across = startAcross;
        double lineDepth = 0;
        for (int item = 0; item < items; ++item) {
            const IndexPath path { section, item };
            const Size size = (watcher ? watcher->sizeForItemAt(*this, path) : std::nullopt).value_or(itemSize_);
            const double sizeAcross = vertical ? size.width : size.height;
            const double sizeAlong = vertical ? size.height : size.width;
            // The first item of a line stays even when it is too wide, as a new line would not
            // help it. The small tolerance absorbs rounding when items fit exactly. With a width
            // of 320, insets of 10, items 95 wide and spacing 7.5, items start at 10, 112.5 and
            // 215; the third ends at 310, the limit, and a fourth wraps.
            if (across > startAcross && across + sizeAcross > endAcross + 1e-9) {
                along += lineDepth + lineGap;
                across = startAcross;
                lineDepth = 0;
            }
            const Rect frame = vertical ? Rect(across, along, size.width, size.height) : Rect(along, across, size.width, size.height);
            layout_.place(path, frame);
            across += sizeAcross + interitem;
            // The deepest item sets where the next line starts.
            lineDepth = std::max(lineDepth, sizeAlong);
        }
        along += lineDepth + (vertical ? inset.bottom : inset.right);
    }
    setContentSize(vertical ? Size { bounds().width(), along } : Size { along, bounds().height() });
}

void CollectionView::tile()
{
    auto source = dataSource();
    // The selected look is set as a cell comes on show, because a reused cell may still carry that
    // of its former item. Cells already on show are only moved.
    cells_.tile(
        layout_, visibleRect(), documentView(),
        [this, source](const IndexPath& path) { return source ? source->cellForItemAt(*this, path) : nullptr; },
        [this](CollectionViewCell& cell, const IndexPath& path) { cell.setSelected(selected_ == path); });
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& path) const
{
    return cells_.visibleCell(path);
}

std::optional<IndexPath> CollectionView::indexPathForItem(Point point) const
{
    return layout_.pathAt(point);
}

std::optional<IndexPath> CollectionView::indexPath(const CollectionViewCell& cell) const
{
    return cells_.pathOf(cell);
}

std::optional<Rect> CollectionView::frameForItem(const IndexPath& path) const
{
    return layout_.frameOf(path);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const
{
    return cells_.visibleCells();
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    return selected_ ? std::vector<IndexPath> { *selected_ } : std::vector<IndexPath> {};
}

void CollectionView::selectItem(const IndexPath& path)
{
    // The former item may be scrolled out of sight and have no cell; its look is then put right
    // when it is next shown.
    if (selected_)
        if (auto cell = cellForItem(*selected_))
            cell->setSelected(false);
    selected_ = path;
    if (auto cell = cellForItem(path))
        cell->setSelected(true);
}

void CollectionView::deselectItem(const IndexPath& path)
{
    if (selected_ != path)
        return;
    if (auto cell = cellForItem(path))
        cell->setSelected(false);
    selected_.reset();
}

void CollectionView::tapItem(const IndexPath& path)
{
    // A path missing from the last layout has no frame, so a tap on it is ignored.
    if (!allowsSelection_ || !frameForItem(path))
        return;
    const auto keep = weak_from_this().lock();
    // Read before selectItem() overwrites it. The delegate hears of the deselection first, then of
    // the selection, with the new selection already in place for both. Tapping the selected item
    // again reports only a selection.
    const auto previous = selected_;
    selectItem(path);
    auto watcher = delegate();
    if (watcher && previous && previous != path)
        watcher->didDeselectItemAt(*this, *previous);
    if (watcher)
        watcher->didSelectItemAt(*this, path);
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (!loaded_) {
        reloadData();
        return;
    }
    // Frames depend on the bounds, so they are worked out again, but cells still in sight stay and
    // the selection is kept.
    computeLayout();
    tile();
}

void CollectionView::didScroll()
{
    tile();
}

} // namespace tarnwick::platform
