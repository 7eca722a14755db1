/*
 * Hands layout passes and touches to the view controller while it exists. Locking the weak owner_
 * keeps the controller alive until the call ends; without one, layout does nothing and touches go
 * to View.
 */
#include "platform/ui/ControllerRootView.h"

#include "platform/ui/ViewController.h"

namespace tarnwick::platform {

ControllerRootView::ControllerRootView(Rect frame, std::weak_ptr<ViewController> owner)
    : View(frame)
    , owner_(std::move(owner))
{
}

void ControllerRootView::layoutSubviews()
{
    auto owner = owner_.lock();
    if (!owner) {
        return;
    }
    owner->viewWillLayoutSubviews();
    owner->layoutChildViews();
    owner->viewDidLayoutSubviews();
}

void ControllerRootView::touchesBegan()
{
    if (auto owner = owner_.lock()) {
        owner->touchesBegan();
        return;
    }
    View::touchesBegan();
}

} // namespace tarnwick::platform
