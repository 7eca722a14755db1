#include "platform/ui/ShadowImage.h"

#include "platform/ui/LayerPainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace tarnwick::platform {

namespace {
    // Positions are kept to a quarter pixel: closer than the eye tells a soft edge apart.
    constexpr int quarters = 4;
    // A straight edge is copied this many pixels at a time.
    constexpr int stretch = 64;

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

    // A small shadow whose middle column and row are each repeated `stretch` times: a straight stretch
    // of its edges, and of its inside, that longer shadows take copies of.
    struct Pieces {
        QImage image;
        QPoint middle;
    };

    struct Kept {
        std::mutex mutex;
        std::map<Key, Pieces> pieces;
        qsizetype bytes = 0;
    };

    Kept& kept()
    {
        static Kept copies;
        return copies;
    }

    std::optional<Pieces> find(const Key& key)
    {
        auto& copies = kept();
        std::lock_guard lock(copies.mutex);
        const auto found = copies.pieces.find(key);
        if (found == copies.pieces.end())
            return std::nullopt;
        return found->second;
    }

    void keep(const Key& key, const Pieces& pieces)
    {
        // Layouts bring few shapes; a process that has met many starts the collection afresh.
        constexpr qsizetype mostBytes = 16 * 1024 * 1024;
        auto& copies = kept();
        std::lock_guard lock(copies.mutex);
        if (copies.bytes + pieces.image.sizeInBytes() > mostBytes) {
            copies.pieces.clear();
            copies.bytes = 0;
        }
        if (copies.pieces.insert_or_assign(key, pieces).second)
            copies.bytes += pieces.image.sizeInBytes();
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

    // Along one axis: the length of the small shape drawn for a shape `length` points long, and how many
    // pixels longer the full shadow is. The small one ends at the same fraction of a pixel and keeps a
    // straight stretch a few pixels long between its corners.
    std::pair<double, int> shorten(double length, double cornerRadius, double ratio)
    {
        const double pixels = length * ratio;
        const int extra = std::max(0, int(std::floor(pixels - 2 * cornerRadius * ratio - 3)));
        return { (pixels - extra) / ratio, extra };
    }

    // The first pixel past the corners along one axis: every pass is straight there. (A shape too small
    // to have one is drawn at its own length: the pixel chosen is copied once, where it was.)
    int firstStraight(int phase, double margin, double cornerRadius, double ratio, int pixels)
    {
        const int straight = int(std::ceil(double(phase) / quarters + (margin + cornerRadius) * ratio));
        return std::max(0, std::min(straight, pixels - 1));
    }

    // `image` with its column `middle.x()` and its row `middle.y()` each repeated `stretch` times.
    QImage widen(const QImage& image, QPoint middle)
    {
        QImage wide(image.width() + stretch - 1, image.height() + stretch - 1, image.format());
        for (int y = 0; y < wide.height(); ++y) {
            const int from = y < middle.y() ? y : std::max(middle.y(), y - stretch + 1);
            const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(from));
            auto* target = reinterpret_cast<QRgb*>(wide.scanLine(y));
            target = std::copy(source, source + middle.x(), target);
            target = std::fill_n(target, stretch, source[middle.x()]);
            std::copy(source + middle.x() + 1, source + image.width(), target);
        }
        wide.setDevicePixelRatio(image.devicePixelRatio());
        return wide;
    }

    // A run of kept pixels along one axis and where in the full shadow it goes.
    struct Segment {
        int from;
        int length;
        int to;
    };

    // How a shadow `extra` pixels longer than the small one is made of the kept image along one axis:
    // the part before the middle, the middle stretch as often as it takes, the part after it.
    std::vector<Segment> segments(int keptLength, int middle, int extra)
    {
        std::vector<Segment> runs { { 0, middle, 0 } };
        int at = middle;
        for (int left = extra + 1; left > 0; left -= stretch) {
            const int length = std::min(left, stretch);
            runs.push_back({ middle, length, at });
            at += length;
        }
        runs.push_back({ middle + stretch, keptLength - middle - stretch, at });
        return runs;
    }
}

void ShadowImage::paint(QPainter& painter, const QRectF& rect, double cornerRadius, int passes, const QColor& shade)
{
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    // Only a painter that moves and scales evenly can take copies; any other draws the passes.
    if (device.type() > QTransform::TxScale || ratio <= 0 || device.m22() != ratio) {
        draw(painter, rect, cornerRadius, passes, shade);
        return;
    }
    const double margin = passes + 1;
    const QPointF corner = device.map(rect.topLeft() - QPointF(margin, margin));
    const auto [x, phaseX] = split(corner.x());
    const auto [y, phaseY] = split(corner.y());
    const auto [width, extraX] = shorten(rect.width(), cornerRadius, ratio);
    const auto [height, extraY] = shorten(rect.height(), cornerRadius, ratio);
    const Key key { fine(width), fine(height), fine(cornerRadius), passes, shade.rgba64(), fine(ratio), phaseX,
        phaseY };
    auto pieces = find(key);
    if (!pieces) {
        // Small enough to draw at the paint that first needs it.
        const QImage small = render({ width, height }, cornerRadius, passes, shade, ratio, { phaseX, phaseY });
        const QPoint middle(firstStraight(phaseX, margin, cornerRadius, ratio, small.width()),
            firstStraight(phaseY, margin, cornerRadius, ratio, small.height()));
        pieces = Pieces { widen(small, middle), middle };
        keep(key, *pieces);
    }
    const QTransform toPoints = device.inverted();
    const auto columns = segments(pieces->image.width(), pieces->middle.x(), extraX);
    const auto rows = segments(pieces->image.height(), pieces->middle.y(), extraY);
    for (const auto& down : rows) {
        for (const auto& across : columns) {
            if (across.length > 0 && down.length > 0) {
                painter.drawImage(toPoints.map(QPointF(x + across.to, y + down.to)), pieces->image,
                    QRectF(across.from, down.from, across.length, down.length));
            }
        }
    }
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
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Each pass is the outline grown by `pass` points all round: a rounded rectangle again, with the
    // corners rounded by as much more.
    for (int pass = passes; pass >= 1; --pass)
        painter.fillPath(LayerPainter::outline(rect.adjusted(-pass, -pass, pass, pass), cornerRadius + pass), shade);
    painter.restore();
}

} // namespace tarnwick::platform
