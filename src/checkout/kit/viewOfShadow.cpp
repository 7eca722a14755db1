/*
 * Rounds a view's corners and gives it a shadow, both refreshed at each layout.
 */
#include "checkout/kit/viewOfShadow.h"

#include "platform/ui/BezierPath.h"
#include "platform/ui/Layer.h"

namespace tarnwick {

viewOfShadow::viewOfShadow(platform::Rect frame)
    : View(frame)
{
}

void viewOfShadow::layoutSubviews()
{
    auto& layer = this->layer();
    layer.setCornerRadius(cornerRadius);
    // The path is fixed to the current bounds, so a resize needs a new one.
    const auto outline = platform::BezierPath::roundedRect(bounds(), cornerRadius);
    // Clipping to the bounds would cut off the shadow outside them.
    layer.setMasksToBounds(false);
    layer.setShadowColor(shadowColor);
    layer.setShadowOffset({ static_cast<double>(shadowOffsetWidth), static_cast<double>(shadowOffsetHeight) });
    layer.setShadowOpacity(shadowOpacity);
    layer.setShadowPath(outline);
}

} // namespace tarnwick
