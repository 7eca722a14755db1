/*
 * Keeps a layer's drawing properties and its place in a tree of layers. Property setters go
 * through update(), which ignores an equal value and otherwise calls changed(); that call climbs
 * to the root, whose handler runs. A parent owns its sublayers, while the way back up is a raw
 * pointer that the tree operations here keep in step.
 */
#include "platform/ui/Layer.h"

#include <algorithm>

namespace tarnwick::platform {

Layer::Layer() = default;

// Sublayers are shared and may outlive this layer, so their raw back pointers are cleared here.
Layer::~Layer()
{
    for (auto& sublayer : sublayers_)
        sublayer->superlayer_ = nullptr;
}

void Layer::setFrame(Rect frame)
{
    update(frame_, frame);
}

void Layer::setBackgroundColor(Color color)
{
    update(backgroundColor_, color);
}

void Layer::setHidden(bool hidden)
{
    update(hidden_, hidden);
}

void Layer::setCornerRadius(double radius)
{
    update(cornerRadius_, radius);
}

void Layer::setMasksToBounds(bool masks)
{
    update(masksToBounds_, masks);
}

void Layer::setBorderWidth(double width)
{
    update(borderWidth_, width);
}

void Layer::setBorderColor(Color color)
{
    update(borderColor_, color);
}

void Layer::setShadowColor(std::optional<Color> color)
{
    update(shadowColor_, color);
}

void Layer::setShadowOffset(Size offset)
{
    update(shadowOffset_, offset);
}

void Layer::setShadowOpacity(double opacity)
{
    update(shadowOpacity_, opacity);
}

void Layer::setShadowRadius(double radius)
{
    update(shadowRadius_, radius);
}

void Layer::setShadowPath(std::optional<BezierPath> path)
{
    update(shadowPath_, path);
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer)
{
    insertSublayer(layer, sublayers_.size());
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index)
{
    if (!layer || layer.get() == this)
        return;
    auto keep = layer;
    layer->removeFromSuperlayer();
    // Clamped after the removal, since a move within one parent shortens the list: with three
    // sublayers, index 3 becomes 2.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
    layer->superlayer_ = this;
    changed();
}

void Layer::removeFromSuperlayer()
{
    auto* parent = superlayer_;
    if (!parent)
        return;
    // The parent's list may hold the last reference, and superlayer_ is still written after the
    // erase.
    auto keep = weak_from_this().lock();
    std::erase_if(parent->sublayers_, [this](const auto& layer) { return layer.get() == this; });
    superlayer_ = nullptr;
    // The link is already cut, so the former parent must be told directly.
    parent->changed();
}

void Layer::setChangeHandler(std::function<void()> handler)
{
    changeHandler_ = std::move(handler);
}

// Only the root's handler runs; one set on a layer that has a superlayer stays silent.
void Layer::changed()
{
    if (superlayer_)
        superlayer_->changed();
    else if (changeHandler_)
        changeHandler_();
}

} // namespace tarnwick::platform
