/*
 * Swaps a view's gradient for a new one, drawn left to right over the given frame.
 */
#include "checkout/kit/GradientBackground.h"

#include "platform/ui/GradientLayer.h"
#include "platform/ui/View.h"

namespace tarnwick {

void paintGradient(platform::View& view, platform::Rect frame, platform::Color start, platform::Color end)
{
    // Iterates over its own copy of the list, since removing a layer changes the view's. Other
    // kinds of layer stay; gradients nested deeper are not looked at.
    const auto sublayers = view.layer().sublayers();
    for (const auto& layer : sublayers) {
        if (std::dynamic_pointer_cast<platform::GradientLayer>(layer))
            layer->removeFromSuperlayer();
    }
    auto gradient = std::make_shared<platform::GradientLayer>();
    gradient->setFrame(frame);
    gradient->setColors({ start, end });
    gradient->setStartPoint({ 0, 0 });
    gradient->setEndPoint({ 1, 0 });
    view.layer().addSublayer(gradient);
}

} // namespace tarnwick
