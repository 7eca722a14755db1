#pragma once

// A view's soft shadow (internal to the platform layer). A small one is drawn once for each shape, shade
// and pixel phase and then copied wherever it falls: views that cast one cost one drawing, not one at
// every paint.
#include <QColor>
#include <QRectF>

class QImage;
class QPainter;

namespace tarnwick::platform {

class ShadowImage {
public:
    // Paints the shadow of the rounded rectangle `rect`: the outline filled `passes` times, each pass
    // grown by one more point all round, in `shade`.
    static void paint(QPainter& painter, const QRectF& rect, double cornerRadius, int passes, const QColor& shade);

private:
    // The shadow drawn straight onto the painter, pass by pass.
    static void draw(QPainter& painter, const QRectF& rect, double cornerRadius, int passes, const QColor& shade);
    // The shadow drawn `phase` pixels (in quarters) right of and below the image's pixel grid.
    static QImage render(const QSizeF& size, double cornerRadius, int passes, const QColor& shade, double ratio,
        QPoint phase);
};

} // namespace tarnwick::platform
