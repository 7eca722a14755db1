/*
 * Paints backgrounds, gradients, borders and shadows with QPainter. For a view the work is split
 * in two, one step before the widget's content and one after it; a standalone layer is painted
 * with its whole subtree by paintLayer() and paintSublayers() calling each other. The steps share
 * outline(), so that fills, clips and borders follow the same corner rule. Painter state changed
 * for one step is saved and restored around it.
 */
#include "platform/ui/LayerPainter.h"

#include "platform/ui/GradientLayer.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/ShadowImage.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tarnwick::platform {

namespace {
    // Expects the painter's origin at the layer's corner. Start and end points are fractions of
    // the bounds: (0.5, 0) in a 200 by 100 layer becomes (100, 0).
    void fillGradient(QPainter& painter, const QPainterPath& path, const GradientLayer& layer)
    {
        const auto& colors = layer.colors();
        if (colors.empty())
            return;
        const Rect b = layer.bounds();
        QLinearGradient gradient(layer.startPoint().x * b.width(), layer.startPoint().y * b.height(),
            layer.endPoint().x * b.width(), layer.endPoint().y * b.height());
        const auto& locations = layer.locations();
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // Without locations the colours are spread evenly, three of them at 0, 0.5 and 1. A
            // single colour sits at 0, which also avoids dividing by zero.
            double at = colors.size() == 1 ? 0.0 : double(i) / double(colors.size() - 1);
            // A list of locations shorter than the colours covers the first ones; the rest keep
            // their even position. The clamp is needed because Qt accepts stops only from 0 to 1.
            if (locations && i < locations->size())
                at = std::clamp((*locations)[i], 0.0, 1.0);
            gradient.setColorAt(at, toQt(colors[i]));
        }
        painter.fillPath(path, gradient);
    }

    void strokeBorder(QPainter& painter, const Layer& layer, const QRectF& rect)
    {
        if (layer.borderWidth() <= 0 || layer.borderColor().a <= 0)
            return;
        // Qt centres a pen on its path, so the path moves inwards by half the width to keep the
        // border inside the rectangle. Width 4 and corner radius 10 give an inset of 2 and a path
        // radius of 8, whose outer edge has radius 10 again.
        const double half = layer.borderWidth() / 2;
        painter.setPen(QPen(toQt(layer.borderColor()), layer.borderWidth()));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(LayerPainter::outline(
            rect.adjusted(half, half, -half, -half), std::max(0.0, layer.cornerRadius() - half)));
    }
}

QPainterPath LayerPainter::outline(const QRectF& rect, double cornerRadius)
{
    QPainterPath path;
    // The radius is limited to half the shorter side: 50 asked for on a 40 by 20 rectangle gives
    // 10. Zero or less gives square corners.
    const double radius = std::min({ cornerRadius, rect.width() / 2, rect.height() / 2 });
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

void LayerPainter::paintUnderContent(QPainter& painter, const View& view)
{
    const Layer& layer = view.layer();
    if (layer.backgroundColor().a > 0) {
        const QRectF bounds = toQt(view.bounds());
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A square-cornered background is a plain rectangle fill, far cheaper than a path's.
        if (layer.cornerRadius() > 0)
            painter.fillPath(outline(bounds, layer.cornerRadius()), toQt(layer.backgroundColor()));
        else
            painter.fillRect(bounds, toQt(layer.backgroundColor()));
        painter.restore();
    }
    // Shadows fall outside the subview's frame, where its own widget cannot paint, so the parent
    // draws them beneath its children.
    for (const auto& subview : view.subviews())
        paintShadow(painter, *subview);
}

void LayerPainter::paintOverContent(QPainter& painter, const View& view)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    strokeBorder(painter, view.layer(), toQt(view.bounds()));
    painter.restore();
}

void LayerPainter::paintLayer(QPainter& painter, const Layer& layer)
{
    if (layer.isHidden())
        return;
    painter.save();
    // Translations add up through the recursion: a sublayer at (5, 5) in a layer at (10, 20) is
    // drawn at (15, 25). The restore at the end undoes this and the clip before the next sibling.
    painter.translate(layer.frame().minX(), layer.frame().minY());
    const QRectF bounds = toQt(layer.bounds());
    const QPainterPath path = outline(bounds, layer.cornerRadius());
    if (layer.backgroundColor().a > 0)
        painter.fillPath(path, toQt(layer.backgroundColor()));
    if (auto* gradient = dynamic_cast<const GradientLayer*>(&layer))
        fillGradient(painter, path, *gradient);
    // Set after the layer's own fill, so it limits the sublayers and the border. Intersecting
    // keeps the clip of a masking ancestor in force.
    if (layer.masksToBounds())
        painter.setClipPath(path, Qt::IntersectClip);
    paintSublayers(painter, layer);
    strokeBorder(painter, layer, bounds);
    painter.restore();
}

void LayerPainter::paintSublayers(QPainter& painter, const Layer& layer)
{
    for (const auto& sublayer : layer.sublayers())
        paintLayer(painter, *sublayer);
}

// A soft shadow: the outline filled a few times, each pass grown a little and fainter in sum.
void LayerPainter::paintShadow(QPainter& painter, const View& subview)
{
    const Layer& layer = subview.layer();
    const auto color = layer.shadowColor();
    // Capped before the view's alpha is applied, so an opacity of 2 on a view with alpha 0.5
    // counts as 0.5.
    const double opacity = std::min(layer.shadowOpacity(), 1.0) * subview.alpha();
    if (subview.isHidden() || !color || opacity <= 0 || color->a <= 0)
        return;
    const auto shadowPath = layer.shadowPath();
    const QRectF rect = toQt(shadowPath ? shadowPath->rect : subview.bounds());
    const double cornerRadius = shadowPath ? shadowPath->cornerRadius : layer.cornerRadius();
    // A radius of 2.4 gives 3 passes, and a radius of 0 still gives one.
    const int passes = std::max(1, int(std::ceil(layer.shadowRadius())));
    QColor shade = toQt(*color);
    // The alpha is shared out among the passes: an opaque colour at opacity 0.3 with 3 passes gets
    // 0.1 each.
    shade.setAlphaF(float(color->a * opacity / passes));
    painter.save();
    painter.translate(subview.frame().minX() + layer.shadowOffset().width,
        subview.frame().minY() + layer.shadowOffset().height);
    ShadowImage::paint(painter, rect, cornerRadius, passes, shade);
    painter.restore();
}

} // namespace tarnwick::platform
