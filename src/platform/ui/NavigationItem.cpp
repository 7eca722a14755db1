/*
 * Holds what a bar shows for one controller and reports each change to a single listener. Every
 * setter stores its value first and then runs the change handler, so a handler that reads the item
 * back sees the new state. The single-button accessors have no storage of their own: they read the
 * front of a side's list or replace that whole list.
 */
#include "platform/ui/NavigationItem.h"

namespace tarnwick::platform {

namespace {
// Null becomes an empty list, not a list holding null, so setting a null button clears that side.
std::vector<std::shared_ptr<BarButtonItem>> single(std::shared_ptr<BarButtonItem> item)
{
    if (!item) {
        return {};
    }
    return { std::move(item) };
}

std::shared_ptr<BarButtonItem> first(const std::vector<std::shared_ptr<BarButtonItem>>& items)
{
    return items.empty() ? nullptr : items.front();
}
}

const std::string& NavigationItem::title() const
{
    return title_;
}

void NavigationItem::setTitle(std::string title)
{
    title_ = std::move(title);
    changed();
}

bool NavigationItem::hidesBackButton() const
{
    return hidesBackButton_;
}

// The animation flag is ignored, and the handler runs even when the value stays the same.
void NavigationItem::setHidesBackButton(bool hides, bool)
{
    hidesBackButton_ = hides;
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::backBarButtonItem() const
{
    return backItem_;
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    backItem_ = std::move(item);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const
{
    return first(leftItems_);
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated)
{
    setLeftBarButtonItems(single(std::move(item)), animated);
}

const std::vector<std::shared_ptr<BarButtonItem>>& NavigationItem::leftBarButtonItems() const
{
    return leftItems_;
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool)
{
    leftItems_ = std::move(items);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const
{
    return first(rightItems_);
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated)
{
    setRightBarButtonItems(single(std::move(item)), animated);
}

const std::vector<std::shared_ptr<BarButtonItem>>& NavigationItem::rightBarButtonItems() const
{
    return rightItems_;
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool)
{
    rightItems_ = std::move(items);
    changed();
}

// Replaces the earlier handler without running the new one; an empty function stops the
// notifications.
void NavigationItem::setChangeHandler(std::function<void()> handler)
{
    changeHandler_ = std::move(handler);
}

// Runs inside the setter, before it returns to its caller.
void NavigationItem::changed() const
{
    if (changeHandler_) {
        changeHandler_();
    }
}

} // namespace tarnwick::platform
