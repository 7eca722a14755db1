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

// A touch that no control in the tile took is a tap on the item.
void CollectionViewCell::touchesBegan()
{
    for (View* view = superview(); view; view = view->superview()) {
        if (auto* collection = dynamic_cast<CollectionView*>(view)) {
            if (auto path = collection->indexPath(*this))
                collection->tapItem(*path);
            return;
        }
    }
    View::touchesBegan();
}

} // namespace tarnwick::platform
