#pragma once

// Draws what a view's layer holds, around the content its widget draws (internal to the platform layer).
#include "platform/ui/View.h"

class QPainter;
class QPainterPath;
class QRectF;

namespace tarnwick::platform {

class LayerPainter {
public:
    // Background and the shadows of the subviews: everything beneath the widget's content (sublayers
    // have widgets of their own, stacked among the subviews).
    static void paintUnderContent(QPainter& painter, const View& view);
    // The border, above the content.
    static void paintOverContent(QPainter& painter, const View& view);
    // A layer tree on its own, at the layer's frame (for rendering a layer into an image).
    static void paintLayer(QPainter& painter, const Layer& layer);
    static QPainterPath outline(const QRectF& rect, double cornerRadius);

private:
    static void paintSublayers(QPainter& painter, const Layer& layer);
    static void paintShadow(QPainter& painter, const View& subview);
};

} // namespace tarnwick::platform
