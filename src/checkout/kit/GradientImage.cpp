/*
 * Sets up a horizontal gradient layer and renders such layers to images, so a caller can make the
 * layer first and draw it afterwards.
 */
#include "checkout/kit/GradientImage.h"

namespace tarnwick {

std::shared_ptr<platform::GradientLayer> GradientImage::makeLayer(
    platform::Rect frame, const std::vector<platform::Color>& colors)
{
    auto layer = std::make_shared<platform::GradientLayer>();
    layer->setFrame(frame);
    layer->setColors(colors);
    // Points are fractions of the layer's size; equal heights at both ends keep the colour from
    // changing vertically.
    layer->setStartPoint({ 0, 0.5 });
    layer->setEndPoint({ 1, 0.5 });
    return layer;
}

std::optional<platform::Image> GradientImage::creatGradientImage(const platform::GradientLayer& layer)
{
    return platform::Image::render(layer);
}

} // namespace tarnwick
