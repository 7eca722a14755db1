#pragma once

#include "platform/ui/CellLayout.h"
#include "platform/ui/CellReuse.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::platform {

enum class SeparatorStyle { none, singleLine };

// Rows in sections, asked of a data source, in cells that are reused as they scroll in and out: only the
// rows on show have cells. Taps select a row (the selection stays with the row, not the cell) and tell
// the delegate. Points are in content coordinates (they scroll with the rows).
class TableView : public ScrollView {
public:
    explicit TableView(Rect frame = {});

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> source) { dataSource_ = std::move(source); }
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory);
    // A cell that scrolled away (with its old content) or a new one; nothing for an unknown identifier.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& path);

    // Asks the data source again and shows the rows; the selection is cleared. When the keyboard was in a
    // row and the reload took rows away (or that row), it goes to the row now in that place, or else to the
    // last row, or else to the screen's first control.
    void reloadData();
    int numberOfSections() const;
    int numberOfRows(int section) const;

    std::shared_ptr<TableViewCell> cellForRow(const IndexPath& path) const;
    std::optional<IndexPath> indexPathForRow(Point point) const;
    std::optional<IndexPath> indexPath(const TableViewCell& cell) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::optional<Rect> rectForRow(const IndexPath& path) const;
    void scrollToRow(const IndexPath& path);

    // Selection from code does not tell the delegate; a tap (tapRow) does.
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRow(std::optional<IndexPath> path);
    void deselectRow(const IndexPath& path);
    // What a tap on the row does: select it and tell the delegate (deselect of the old row first).
    void tapRow(const IndexPath& path);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // A list that opens over the screen from `opener`, as a combo box's popup does: the opener is a combo
    // box to assistive technologies and opens the list on Down and Alt+Down as on Enter and Space; while
    // the list is open it owns the keys: Escape closes only it, and Tab and Shift+Tab close it and move on
    // from the opener (FocusChain). Up and Down move along it, Enter and Space choose, as in any list.
    void setPopupOpener(const std::shared_ptr<View>& opener);
    std::shared_ptr<View> popupOpener() const { return popupOpener_.lock(); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    const std::shared_ptr<View>& tableFooterView() const { return footerView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(Color color);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets insets);

    void layoutSubviews() override;
    AccessibilityRole defaultAccessibilityRole() const override { return AccessibilityRole::list; }

protected:
    void didScroll() override;

private:
    void computeLayout();
    void tile();
    int rowCount() const;
    std::optional<IndexPath> rowWithKeyboard() const;
    void keepKeyboardNear(IndexPath path, bool rowsTaken);

    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    CellReuse<TableViewCell> cells_;
    CellLayout layout_;
    std::optional<IndexPath> selected_;
    bool loaded_ = false;
    bool allowsSelection_ = true;
    double rowHeight_ = 44;
    std::shared_ptr<View> footerView_;
    std::weak_ptr<View> popupOpener_;
    SeparatorStyle separatorStyle_ = SeparatorStyle::singleLine;
    Color separatorColor_ = Color::rgba(0.78, 0.78, 0.8);
    EdgeInsets separatorInset_ { 0, 15, 0, 0 };
};

} // namespace tarnwick::platform
