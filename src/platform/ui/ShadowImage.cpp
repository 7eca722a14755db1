#include "platform/ui/ShadowImage.h"

#include "platform/ui/DrawAheadPool.h"
#include "platform/ui/LayerPainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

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

    // The copies made so far, filled off the main thread.
    struct Kept {
        std::mutex mutex;
        std::map<Key, QImage> images;
        std::set<Key> pending;
        qsizetype bytes = 0;
    };

    Kept& kept()
    {
        static Kept copies;
        return copies;
    }

    void keep(const Key& key, QImage image)
    {
        // Layouts bring few shapes; a process that has met many starts the collection afresh.
        constexpr qsizetype mostBytes = 16 * 1024 * 1024;
        auto& copies = kept();
        std::lock_guard lock(copies.mutex);
        copies.pending.erase(key);
        if (copies.bytes + image.sizeInBytes() > mostBytes) {
            copies.images.clear();
            copies.bytes = 0;
        }
        copies.bytes += image.sizeInBytes();
        copies.images.insert_or_assign(key, std::move(image));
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
    auto& copies = kept();
    std::unique_lock lock(copies.mutex);
    if (const auto found = copies.images.find(key); found != copies.images.end()) {
        const QImage image = found->second;
        lock.unlock();
        painter.drawImage(device.inverted().map(QPointF(x, y)), image);
        return;
    }
    // The first paint draws the passes itself, which costs less than a fresh image the size of the
    // shadow (its memory new to the process); the copy for later paints is made on another thread.
    const bool start = copies.pending.insert(key).second;
    lock.unlock();
    draw(painter, rect, cornerRadius, passes, shade);
    if (start) {
        DrawAheadPool::post([key, size = rect.size(), cornerRadius, passes, shade, ratio] {
            keep(key, render(size, cornerRadius, passes, shade, ratio, { key.phaseX, key.phaseY }));
        });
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
