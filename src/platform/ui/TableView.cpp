/*
 * Turns the counts and heights given by a data source and a delegate into row frames, and has
 * cells made for the visible part. computeLayout asks for the numbers and sets the content size;
 * tile then fills the visible rectangle from that layout, so it has to come second. A scroll runs
 * tile alone. The selection and the separator style and colour belong to the table and are put on
 * cells as they are tiled, so a reused cell takes the state of its new row.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/AccessibleView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Window.h"

namespace tarnwick::platform {

TableView::TableView(Rect frame)
    : ScrollView(frame)
{
    setBackgroundColor(Color::white());
}

// New cells take the table's separator inset; the data source may change it per cell after that.
void TableView::registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory)
{
    // The inset is read when a cell is made, not at registration, so a later setSeparatorInset
    // counts for new cells too.
    cells_.registerFactory(identifier, [this, factory = std::move(factory)] {
        auto cell = factory();
        if (cell)
            cell->setSeparatorInset(separatorInset_);
        return cell;
    });
}

void TableView::setPopupOpener(const std::shared_ptr<View>& opener)
{
    popupOpener_ = opener;
    if (opener)
        opener->setAccessibilityRole(AccessibilityRole::comboBox);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, const IndexPath&)
{
    return cells_.dequeue(identifier);
}

void TableView::reloadData()
{
    // The data source and delegate are called below and could release the last owner of the table;
    // this keeps it alive until the end.
    const auto keep = weak_from_this().lock();
    // The row count and the keyboard's row describe the old layout and cells, so both are taken
    // before these are replaced.
    const int rowsBefore = rowCount();
    const auto focused = rowWithKeyboard();
    // Set before the work starts, so a layout pass reached from inside it does not begin another
    // reload.
    loaded_ = true;
    selected_.reset();
    cells_.recycleAll();
    computeLayout();
    tile();
    AccessibleView::tellChangesNow();
    if (focused)
        keepKeyboardNear(*focused, rowCount() < rowsBefore);
}

int TableView::rowCount() const
{
    // Counts from the stored layout, not from the data source, so until computeLayout runs it
    // still gives the old number.
    int rows = 0;
    for (int section = 0; section < numberOfSections(); ++section)
        rows += numberOfRows(section);
    return rows;
}

std::optional<IndexPath> TableView::rowWithKeyboard() const
{
    for (const auto& [path, cell] : cells_.visible()) {
        if (KeyboardFocus::holder(*cell))
            return path;
    }
    return std::nullopt;
}

// What the keyboard was on may be gone, or show another row's data now (a removed card's place taken by
// the next one): it goes to the row itself, as a desktop list moves on to the next item.
void TableView::keepKeyboardNear(IndexPath path, bool rowsTaken)
{
    auto* window = Window::containing(*this);
    // When no rows went and something in the window still has the keyboard, it is left there.
    if (!window || (!rowsTaken && KeyboardFocus::holder(*window)))
        return;
    std::optional<IndexPath> target;
    if (path.section < numberOfSections() && path.row < numberOfRows(path.section))
        target = path;
    // Reached when the old place is gone: with the keyboard on row 4 of a single section cut to 4
    // rows, the target becomes row 3. Empty sections at the end are passed over.
    for (int section = numberOfSections() - 1; !target && section >= 0; --section) {
        if (numberOfRows(section) > 0)
            target = IndexPath::forRow(numberOfRows(section) - 1, section);
    }
    if (target) {
        // Scrolled first, because cellForRow finds only rows on show.
        scrollRectToVisible(*rectForRow(*target));
        const auto cell = cellForRow(*target);
        if (cell && cell->takeKeyboardFocus())
            return;
    }
    KeyboardFocus::give(window->keyboardScope(), nullptr);
}

int TableView::numberOfSections() const
{
    return layout_.numberOfSections();
}

int TableView::numberOfRows(int section) const
{
    return layout_.count(section);
}

// Rows one under another, section after section; the footer after the last row.
void TableView::computeLayout()
{
    layout_.clear();
    auto source = dataSource();
    auto watcher = delegate();
    double y = 0;
    // No data source, or a negative count, is laid out as an empty table.
    const int sections = source ? std::max(0, source->numberOfSections(*this)) : 0;
    for (int section = 0; section < sections; ++section) {
        const int rows = std::max(0, source->numberOfRowsInSection(*this, section));
        layout_.addSection(rows);
        for (int row = 0; row < rows; ++row) {
            const IndexPath path { section, row };
            // The delegate may leave a height open, and rowHeight_ then applies. With a row height
            // of 44 and the answers none, 60 and -5, the rows start at 0, 44 and 104, and the last
            // has height 0.
            const double height = (watcher ? watcher->heightForRowAt(*this, path) : std::nullopt).value_or(rowHeight_);
            layout_.place(path, Rect(0, y, bounds().width(), std::max(0.0, height)));
            y += std::max(0.0, height);
        }
    }
    if (footerView_) {
        footerView_->setFrame(Rect(0, y, bounds().width(), footerView_->frame().height()));
        y += footerView_->frame().height();
    }
    setContentSize(Size { bounds().width(), y });
}

void TableView::tile()
{
    auto source = dataSource();
    cells_.tile(
        layout_, visibleRect(), documentView(),
        [this, source](const IndexPath& path) { return source ? source->cellForRowAt(*this, path) : nullptr; },
        [this](TableViewCell& cell, const IndexPath& path) {
            // Applied by path, so a selected row that scrolled away is shown selected when it
            // returns.
            cell.setSelected(selected_ == path, false);
            cell.showSeparator(separatorStyle_ == SeparatorStyle::singleLine, separatorColor_);
        });
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& path) const
{
    return cells_.visibleCell(path);
}

std::optional<IndexPath> TableView::indexPathForRow(Point point) const
{
    return layout_.pathAt(point);
}

std::optional<IndexPath> TableView::indexPath(const TableViewCell& cell) const
{
    return cells_.pathOf(cell);
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : cells_.visible())
        paths.push_back(path);
    return paths;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const
{
    return cells_.visibleCells();
}

std::optional<Rect> TableView::rectForRow(const IndexPath& path) const
{
    return layout_.frameOf(path);
}

void TableView::scrollToRow(const IndexPath& path)
{
    // The offset is limited to the content, so a row near the end may stop short of the top: in
    // 1000 points of content and a 400 point view, a row at 900 leaves the offset at 600.
    if (auto rect = rectForRow(path))
        setContentOffset(Point { 0, rect->minY() });
}

void TableView::selectRow(std::optional<IndexPath> path)
{
    // A selected row out of view has no cell to update; only the stored path changes.
    if (selected_)
        if (auto cell = cellForRow(*selected_))
            cell->setSelected(false, false);
    selected_ = path;
    if (selected_)
        if (auto cell = cellForRow(*selected_))
            cell->setSelected(true, false);
}

void TableView::deselectRow(const IndexPath& path)
{
    if (selected_ == path)
        selectRow(std::nullopt);
}

void TableView::tapRow(const IndexPath& path)
{
    // A path outside the current layout has no rectangle and is ignored.
    if (!allowsSelection_ || !rectForRow(path))
        return;
    const auto keep = weak_from_this().lock();
    // Copied because selectRow overwrites it. The new selection is in place before either delegate
    // call, and tapping the selected row again reports a select without a deselect.
    const auto previous = selected_;
    selectRow(path);
    auto watcher = delegate();
    if (watcher && previous && previous != path)
        watcher->didDeselectRowAt(*this, *previous);
    if (watcher)
        watcher->didSelectRowAt(*this, path);
}

void TableView::setRowHeight(double height)
{
    rowHeight_ = height;
    if (loaded_)
        reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (footerView_)
        footerView_->removeFromSuperview();
    footerView_ = std::move(view);
    if (footerView_)
        documentView().addSubview(footerView_);
    // Gives the new footer its place after the last row, or takes the old one's height out of the
    // content size.
    computeLayout();
    tile();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    separatorStyle_ = style;
    for (const auto& cell : visibleCells())
        cell->showSeparator(style == SeparatorStyle::singleLine, separatorColor_);
}

void TableView::setSeparatorColor(Color color)
{
    separatorColor_ = color;
    // Runs the style setter with the unchanged style to pass the new colour to the visible cells.
    setSeparatorStyle(separatorStyle_);
}

void TableView::setSeparatorInset(EdgeInsets insets)
{
    separatorInset_ = insets;
    for (const auto& cell : visibleCells())
        cell->setSeparatorInset(insets);
}

// The first layout pass loads the data, as a table on screen asks for it once it is shown.
void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (!loaded_) {
        reloadData();
        return;
    }
    // Row frames and the footer take their width from the bounds, so a resize needs a new layout,
    // though not a reload: the selection stays.
    computeLayout();
    tile();
}

void TableView::didScroll()
{
    // Scrolling moves only the visible rectangle, so the row frames still hold and the data source
    // is not asked for counts again.
    tile();
}

} // namespace tarnwick::platform
