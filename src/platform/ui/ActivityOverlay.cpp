/*
 * Puts a dark box with a running indicator over the middle of a view. No record is kept of which
 * views are covered: show, hide and find look for the overlay among the view's own subviews.
 */
#include "platform/ui/ActivityOverlay.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Layer.h"

namespace tarnwick::platform {

namespace {
constexpr double side = 100;
constexpr double cornerRadius = 10;
const Color boxColor = Color::gray(0, 0.8);
}

ActivityOverlay::ActivityOverlay()
    : View(Rect(0, 0, side, side))
    , indicator_(std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::whiteLarge))
{
    setBackgroundColor(boxColor);
    layer().setCornerRadius(cornerRadius);
    indicator_->setCenter(Point { side / 2, side / 2 });
    addSubview(indicator_);
    indicator_->startAnimating();
}

void ActivityOverlay::show(View& view)
{
    if (find(view)) {
        return;
    }
    auto overlay = std::make_shared<ActivityOverlay>();
    const Rect bounds = view.bounds();
    // The centre comes from the bounds, not the frame, because a subview is placed in its parent's
    // coordinates. It is worked out once, here.
    overlay->setCenter(Point { bounds.midX(), bounds.midY() });
    view.addSubview(overlay);
}

void ActivityOverlay::hide(View& view)
{
    if (auto overlay = find(view)) {
        overlay->indicator_->stopAnimating();
        overlay->removeFromSuperview();
    }
}

std::shared_ptr<ActivityOverlay> ActivityOverlay::find(const View& view)
{
    for (const auto& subview : view.subviews()) {
        // Only direct subviews are searched, so an overlay on a nested view does not count.
        if (auto overlay = std::dynamic_pointer_cast<ActivityOverlay>(subview)) {
            return overlay;
        }
    }
    return nullptr;
}

ActivityIndicatorView& ActivityOverlay::indicator() const
{
    return *indicator_;
}

} // namespace tarnwick::platform
