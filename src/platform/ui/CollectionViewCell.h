#pragma once

#include "platform/ui/View.h"

#include <string>

namespace tarnwick::platform {

class CollectionView;

// A tile of a collection view; its content goes into `contentView`, a plain view the size of the tile.
class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(Rect frame = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    View& contentView() const { return *contentView_; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }

    virtual void prepareForReuse() { }
    void layoutSubviews() override;
    void touchesBegan() override;
    // Rows and tiles of a list that takes taps are keyboard stops; activating one is a tap on it.
    bool canBecomeFocused() const override;
    bool accessibilityActivate() override;
    // Its text is what it shows.
    AccessibilityRole defaultAccessibilityRole() const override { return AccessibilityRole::row; }

private:
    CollectionView* container() const;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
};

} // namespace tarnwick::platform
