#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::platform {

class BarButtonItem;

// What the navigation bar shows while its controller is the top of the stack: the title, the bar button
// items at either side and whether the system back button shows. Every controller has one.
class NavigationItem {
public:
    const std::string& title() const;
    void setTitle(std::string title);

    bool hidesBackButton() const;
    void setHidesBackButton(bool hides, bool animated = false);
    // The item that stands for this controller in the back button of the one above it, if set.
    std::shared_ptr<BarButtonItem> backBarButtonItem() const;
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);

    // The first of the left items; setting one replaces them all.
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const;
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);

    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const;
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);

    // The bar showing the item redraws it on every change (internal to the platform layer).
    void setChangeHandler(std::function<void()> handler);

private:
    void changed() const;

    std::string title_;
    bool hidesBackButton_ = false;
    std::shared_ptr<BarButtonItem> backItem_;
    std::vector<std::shared_ptr<BarButtonItem>> leftItems_;
    std::vector<std::shared_ptr<BarButtonItem>> rightItems_;
    std::function<void()> changeHandler_;
};

} // namespace tarnwick::platform
