#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace tarnwick::platform {

class BarButtonItem;

// A bar of items, as the input accessory above a keyboard: items left to right, flexible spaces sharing
// the room that is left (a flexible space and a Done item put Done at the right end).
class Toolbar : public View {
public:
    explicit Toolbar(Rect frame = Rect(0, 0, 375, 44));

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const;
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    Color tintColor() const;
    void setTintColor(Color color);
    Color barTintColor() const;
    void setBarTintColor(Color color);

    void layoutSubviews() override;

private:
    void showItems();

    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> views_;
    Color tintColor_ = Color::systemBlue();
};

} // namespace tarnwick::platform
