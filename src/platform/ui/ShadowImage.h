#pragma once

// A view's soft shadow (internal to the platform layer). Its corners and a stretch of each edge are
// drawn once for each shape, shade and pixel phase, into a small image; a shadow of any length is then
// pieced together from straight copies of it. No paint fills the passes over the whole view, which on a
// large panel woke the raster engine's fill threads for every pass.
#include <QColor>
#include <QPoint>
#include <QRectF>

class QImage;
class QPainter;

namespace tarnwick::platform {

class ShadowImage {
public:
    // Paints the shadow of the rounded rectangle `rect`: the outline filled `passes` times, each pass
    // grown by one more point all round, in `shade`.
    static void paint(QPainter& painter, const QRectF& rect, double cornerRadius, int passes, const QColor& shade);

    // The shadow drawn straight onto the painter, pass by pass: what the pieces add up to.
    static void draw(QPainter& painter, const QRectF& rect, double cornerRadius, int passes, const QColor& shade);

private:
    // The shadow of a `size` rectangle drawn `phase` pixels (in quarters) right of and below the image's
    // pixel grid.
    static QImage render(const QSizeF& size, double cornerRadius, int passes, const QColor& shade, double ratio,
        QPoint phase);
};

} // namespace tarnwick::platform
