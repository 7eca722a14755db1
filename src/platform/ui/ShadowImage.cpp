#include "platform/ui/ShadowImage.h"

#include "platform/ui/LayerPainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>
#include <map>
#include <tuple>

namespace tarnwick::platform {

namespace {
    // Positions are kept to a quarter pixel: closer than the eye tells a soft edge apart.
    constexpr int quarters = 4;

    struct Key {
        long long width;
        long long height;
        long long cornerRadius;
        int passes;
        quint64 shade;
        long long ratio;
        int phaseX;
        int phaseY;
        auto operator<=>(const Key&) const = default;
    };

    long long fine(double value) { return std::llround(value * 64); }

    std::map<Key, QImage>& images()
    {
        static std::map<Key, QImage> kept;
        return kept;
    }

    // The whole pixel at or left of `position`, and the quarters past it.
    std::pair<int, int> split(double position)
    {
        int whole = int(std::floor(position));
        int phase = int(std::lround((position - whole) * quarters));
        if (phase == quarters) {
            ++whole;
            phase = 0;
        }
        return { whole, phase };
    }
}

void ShadowImage::paint(QPainter& painter, const QRectF& rect, double cornerRadius, int passes, const QColor& shade)
{
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    // Only a painter that moves and scales evenly can take a copy; any other draws the passes.
    if (device.type() > QTransform::TxScale || ratio <= 0 || device.m22() != ratio) {
        draw(painter, rect, cornerRadius, passes, shade);
        return;
    }
    const double margin = passes + 1;
    const QPointF corner = device.map(rect.topLeft() - QPointF(margin, margin));
    const auto [x, phaseX] = split(corner.x());
    const auto [y, phaseY] = split(corner.y());
    const Key key { fine(rect.width()), fine(rect.height()), fine(cornerRadius), passes, shade.rgba64(), fine(ratio),
        phaseX, phaseY };
    auto& kept = images();
    auto found = kept.find(key);
    if (found == kept.end()) {
        // Layouts bring few shapes; a screen full of new ones starts the collection afresh.
        constexpr std::size_t most = 64;
        if (kept.size() == most)
            kept.clear();
        found = kept.emplace(key, render(rect.size(), cornerRadius, passes, shade, ratio, { phaseX, phaseY })).first;
    }
    painter.drawImage(device.inverted().map(QPointF(x, y)), found->second);
}

QImage ShadowImage::render(const QSizeF& size, double cornerRadius, int passes, const QColor& shade, double ratio,
    QPoint phase)
{
    const double margin = passes + 1;
    const QSize pixels(int(std::ceil((size.width() + 2 * margin) * ratio)) + 1,
        int(std::ceil((size.height() + 2 * margin) * ratio)) + 1);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(double(phase.x()) / quarters, double(phase.y()) / quarters);
        painter.scale(ratio, ratio);
        draw(painter, QRectF(QPointF(margin, margin), size), cornerRadius, passes, shade);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

void ShadowImage::draw(QPainter& painter, const QRectF& rect, double cornerRadius, int passes, const QColor& shade)
{
    const QPainterPath path = LayerPainter::outline(rect, cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int pass = passes; pass >= 1; --pass) {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * pass);
        painter.fillPath(stroker.createStroke(path).united(path), shade);
    }
    painter.restore();
}

} // namespace tarnwick::platform
