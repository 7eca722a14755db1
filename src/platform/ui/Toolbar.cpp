/*
 * Lays out bar items in a row and shows the views they supply. Setting the items or the tint
 * rebuilds those views through showItems, which asks for a layout; layoutSubviews then places them
 * from left to right.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/BarButtonItem.h"

#include <algorithm>

namespace tarnwick::platform {

namespace {
constexpr double margin = 8;
const Color defaultBarColor = Color::gray(0.97);
}

Toolbar::Toolbar(Rect frame)
    : View(frame)
{
    setBackgroundColor(defaultBarColor);
}

const std::vector<std::shared_ptr<BarButtonItem>>& Toolbar::items() const
{
    return items_;
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool)
{
    // Null items go here because showItems and layoutSubviews call each item without a check.
    std::erase(items, nullptr);
    items_ = std::move(items);
    showItems();
}

Color Toolbar::tintColor() const
{
    return tintColor_;
}

void Toolbar::setTintColor(Color color)
{
    tintColor_ = color;
    // The tint is handed to an item when its view is asked for, so a new tint means asking again.
    showItems();
}

Color Toolbar::barTintColor() const
{
    return backgroundColor();
}

void Toolbar::setBarTintColor(Color color)
{
    setBackgroundColor(color);
}

void Toolbar::showItems()
{
    for (const auto& view : views_) {
        view->removeFromSuperview();
    }
    views_.clear();
    for (const auto& item : items_) {
        if (auto view = item->view(tintColor_)) {
            addSubview(view);
            views_.push_back(std::move(view));
        }
    }
    setNeedsLayout();
}

void Toolbar::layoutSubviews()
{
    // Two passes: the first adds up the fixed widths, the second places the items. It relies on an
    // item giving back the view that showItems added for the same tint.
    const Rect bounds = this->bounds();
    double fixed = 0;
    std::size_t flexible = 0;
    for (const auto& item : items_) {
        if (item->isFlexibleSpace()) {
            ++flexible;
        } else if (auto view = item->view(tintColor_)) {
            fixed += view->frame().width();
        } else {
            fixed += item->width();
        }
    }
    // In a bar 375 wide, a flexible space and an item 50 wide leave 375 - 16 - 50 = 309, so the
    // item runs from 317 to 367. When the items are too wide, the flexible spaces shrink to
    // nothing and the row runs on past the right margin.
    const double room = std::max(0.0, bounds.width() - 2 * margin - fixed);
    const double flexibleWidth = flexible ? room / static_cast<double>(flexible) : 0;
    double x = margin;
    for (const auto& item : items_) {
        if (item->isFlexibleSpace()) {
            x += flexibleWidth;
        } else if (auto view = item->view(tintColor_)) {
            const Size size = view->frame().size;
            view->setFrame(Rect(x, (bounds.height() - size.height) / 2, size.width, size.height));
            x += size.width;
        } else {
            x += item->width();
        }
    }
}

} // namespace tarnwick::platform
