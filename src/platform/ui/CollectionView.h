#pragma once

#include "platform/ui/CellLayout.h"
#include "platform/ui/CellReuse.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::platform {

enum class ScrollDirection { vertical, horizontal };

// Items in sections laid out in a flow: along a line until it is full, then the next line, with the
// item sizes, spacings and insets the delegate gives. Cells are reused as for tables.
class CollectionView : public ScrollView {
public:
    explicit CollectionView(Rect frame = {});

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> source) { dataSource_ = std::move(source); }
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void registerCell(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> factory);
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& path);

    void reloadData();
    int numberOfSections() const;
    int numberOfItems(int section) const;
    std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& path) const;
    std::optional<IndexPath> indexPathForItem(Point point) const;
    std::optional<IndexPath> indexPath(const CollectionViewCell& cell) const;
    std::optional<Rect> frameForItem(const IndexPath& path) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;

    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void selectItem(const IndexPath& path);
    void deselectItem(const IndexPath& path);
    // What a tap on the item does: select it and tell the delegate (nothing while selection is off).
    void tapItem(const IndexPath& path);
    // Off for items that only show something: a tap chooses nothing, and the keyboard passes them by.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // Defaults when the delegate gives none.
    Size itemSize() const { return itemSize_; }
    void setItemSize(Size size) { itemSize_ = size; }
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double spacing) { interitemSpacing_ = spacing; }
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double spacing) { lineSpacing_ = spacing; }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(EdgeInsets insets) { sectionInset_ = insets; }
    ScrollDirection scrollDirection() const { return direction_; }
    void setScrollDirection(ScrollDirection direction) { direction_ = direction; }

    void layoutSubviews() override;
    AccessibilityRole defaultAccessibilityRole() const override { return AccessibilityRole::list; }

protected:
    void didScroll() override;

private:
    void computeLayout();
    void tile();

    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    CellReuse<CollectionViewCell> cells_;
    CellLayout layout_;
    std::optional<IndexPath> selected_;
    bool loaded_ = false;
    bool allowsSelection_ = true;
    Size itemSize_ { 50, 50 };
    double interitemSpacing_ = 10;
    double lineSpacing_ = 10;
    EdgeInsets sectionInset_;
    ScrollDirection direction_ = ScrollDirection::vertical;
};

} // namespace tarnwick::platform
