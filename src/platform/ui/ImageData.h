#pragma once

// The pixels or the vector drawing behind an image (internal to the platform layer).
#include "platform/ui/Image.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QSvgRenderer;

namespace tarnwick::platform {

class ImageData {
public:
    ImageData(std::string name, QImage image, double scale);
    // A drawing read from `source`.
    ImageData(std::string name, std::shared_ptr<QSvgRenderer> svg, QByteArray source);
    ~ImageData();

    const std::string& name() const { return name_; }
    QSizeF size() const;
    bool isNull() const;
    Color colorAt(Point point) const;

    // An image of these pixels, `scale` pixels a point.
    static Image wrap(QImage image, double scale);
    // Draws the image into `target`, stretched as the image says, in `tint` when it is a template.
    static void paint(QPainter& painter, const Image& image, const QRectF& target, std::optional<Color> tint = {});
    // Draws a drawing's pixels for a `target` of that size at `ratio` pixels a point on a worker thread,
    // unless they are kept already: its first paint then finds them ready instead of drawing them itself.
    static void prepare(const Image& image, const QSizeF& target, double ratio);

private:
    // The size of the pixels a paint into `target` at `ratio` starts from.
    static QSize sourceSize(const Image& image, const QSizeF& target, double ratio);
    std::optional<QImage> kept(const QSize& pixelSize) const;
    void keep(const QImage& image) const;
    static QImage draw(QSvgRenderer& svg, const QSize& pixelSize);
    QImage pixels(const QSize& size) const;
    // The image stretched by its cap insets and/or filled with `tint` where it is opaque, at `pixelSize`.
    static QImage composed(const Image& image, const QImage& source, const QSize& pixelSize, bool sliced,
        std::optional<Color> tint);

    std::string name_;
    QImage image_;
    double scale_ = 1;
    std::shared_ptr<QSvgRenderer> svg_;
    QByteArray svgSource_;
    mutable std::mutex svgMutex_;
    // A drawing's last few renderings: named images live as long as the process, so each size a
    // screen shows them at is drawn once, not at every paint of every checkout.
    mutable std::mutex renderedMutex_;
    mutable std::vector<QImage> rendered_;
};

} // namespace tarnwick::platform
