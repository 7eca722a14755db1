#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"

namespace tarnwick::platform {

CollectionViewCell::CollectionViewCell(Rect frame)
    : View(frame)
    , contentView_(std::make_shared<View>(Rect(0, 0, frame.width(), frame.height())))
{
    addSubview(contentView_);
}

void CollectionViewCell::layoutSubviews()
{
    contentView_->setFrame(bounds());
}

// The collection view the cell is shown in, if any.
CollectionView* CollectionViewCell::container() const
{
    for (View* view = superview(); view; view = view->superview()) {
        if (auto* collection = dynamic_cast<CollectionView*>(view))
            return collection;
    }
    return nullptr;
}

bool CollectionViewCell::canBecomeFocused() const
{
    const auto* list = container();
    return list && list->allowsSelection();
}

bool CollectionViewCell::accessibilityActivate()
{
    auto* collection = container();
    const auto path = collection ? collection->indexPath(*this) : std::nullopt;
    if (path)
        collection->tapItem(*path);
    return path.has_value();
}

// A tap that no control in the item took is a tap on the item.
void CollectionViewCell::touchesBegan()
{
    if (container())
        accessibilityActivate();
    else
        View::touchesBegan();
}

} // namespace tarnwick::platform
