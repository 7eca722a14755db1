/*
 * Holds a picture as either a bitmap or an SVG drawing, and paints it. A drawing is rendered at
 * the exact pixel size needed, and a few renderings are kept; prepare fills that store from a
 * worker, and paint looks there first. Both take the size from sourceSize, and must, or the
 * prepared pixels would not be found. One mutex guards the shared renderer and another the kept
 * renderings; they are never held together.
 */
#include "platform/ui/ImageData.h"

#include "platform/ui/DrawAheadPool.h"
#include "platform/ui/QtConvert.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace tarnwick::platform {

namespace {
    // With zero insets there are no caps to preserve, so the whole picture is simply stretched.
    bool isSliced(const Image& image) { return image.isResizable() && image.capInsets() != EdgeInsets {}; }

    // The whole pixels that cover `target` points at `ratio` pixels a point.
    QSize devicePixels(const QSizeF& target, double ratio)
    {
        // Rounded up so that the edge is covered: 10.2 points at ratio 2 are 20.4 pixels and
        // become 21.
        return QSize(int(std::ceil(target.width() * ratio)), int(std::ceil(target.height() * ratio)));
    }
}

ImageData::ImageData(std::string name, QImage image, double scale)
    : name_(std::move(name))
    , image_(std::move(image))
    , scale_(scale)
{
}

ImageData::ImageData(std::string name, std::shared_ptr<QSvgRenderer> svg, QByteArray source)
    : name_(std::move(name))
    , svg_(std::move(svg))
    , svgSource_(std::move(source))
{
}

ImageData::~ImageData() = default;

QSizeF ImageData::size() const
{
    if (svg_)
        return svg_->defaultSize();
    return QSizeF(image_.width() / scale_, image_.height() / scale_);
}

bool ImageData::isNull() const
{
    return svg_ ? !svg_->isValid() : image_.isNull();
}

// A drawing is rendered at its natural size for this, one pixel a point. Coordinates are floored,
// not truncated: -0.5 becomes -1 and lies outside, where truncation would hit pixel 0.
Color ImageData::colorAt(Point point) const
{
    const double scale = svg_ ? 1.0 : scale_;
    const QImage source = pixels(size().toSize());
    const QPoint pixel(int(std::floor(point.x * scale)), int(std::floor(point.y * scale)));
    if (!source.rect().contains(pixel))
        return Color::clear();
    return fromQt(source.pixelColor(pixel));
}

// Only an exact size matches. The returned QImage shares its pixels by reference count, so it
// stays valid after the entry is dropped.
std::optional<QImage> ImageData::kept(const QSize& pixelSize) const
{
    std::lock_guard lock(renderedMutex_);
    const auto found = std::find_if(rendered_.begin(), rendered_.end(), [&](const QImage& image) { return image.size() == pixelSize; });
    return found == rendered_.end() ? std::nullopt : std::optional(*found);
}

void ImageData::keep(const QImage& image) const
{
    std::lock_guard lock(renderedMutex_);
    // Two threads may have rendered the same size at once; the first result stays.
    if (std::any_of(rendered_.begin(), rendered_.end(), [&](const QImage& other) { return other.size() == image.size(); }))
        return;
    constexpr std::size_t sizesKept = 4;
    // The entry dropped is the one added first, however recently it was used: a fifth size pushes
    // out the first.
    if (rendered_.size() == sizesKept)
        rendered_.erase(rendered_.begin());
    rendered_.push_back(image);
}

QImage ImageData::draw(QSvgRenderer& svg, const QSize& pixelSize)
{
    QImage rendered(pixelSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it is cleared before drawing.
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    svg.render(&painter);
    return rendered;
}

// A bitmap is returned whole, whatever size was asked for; the painter scales it later. A drawing
// is rendered under the lock, which is released before the result is stored.
QImage ImageData::pixels(const QSize& size) const
{
    if (!svg_)
        return image_;
    const QSize pixelSize = size.expandedTo(QSize(1, 1));
    if (auto found = kept(pixelSize))
        return *found;
    QImage rendered;
    {
        std::lock_guard lock(svgMutex_);
        rendered = draw(*svg_, pixelSize);
    }
    keep(rendered);
    return rendered;
}

// A sliced image starts from its natural size so that its caps are not stretched. At ratio 2, a 40
// by 20 drawing shown at 100 by 50 points starts from 80 by 40 pixels when sliced, and from 200 by
// 100 otherwise.
QSize ImageData::sourceSize(const Image& image, const QSizeF& target, double ratio)
{
    const QSize size = isSliced(image) ? (image.data()->size() * ratio).toSize() : devicePixels(target, ratio);
    return size.expandedTo(QSize(1, 1));
}

// Does nothing for bitmaps, whose pixels exist already. The posted work captures the shared
// pointer by copy, which keeps the data alive until it has run.
void ImageData::prepare(const Image& image, const QSizeF& target, double ratio)
{
    const auto& data = image.data_;
    if (!data || !data->svg_ || data->isNull() || target.isEmpty())
        return;
    const QSize size = sourceSize(image, target, ratio);
    if (data->kept(size))
        return;
    // The worker reads a drawing of its own: one drawing is never drawn by two threads at once, and the
    // paint never waits for a worker.
    DrawAheadPool::post([data, size] {
        // Asked again because a paint or an earlier job may have rendered this size while the work
        // was queued.
        if (data->kept(size))
            return;
        QSvgRenderer own(data->svgSource_);
        data->keep(draw(own, size));
    });
}

Image ImageData::wrap(QImage image, double scale)
{
    return Image(std::make_shared<ImageData>(std::string {}, std::move(image), scale));
}

void ImageData::paint(QPainter& painter, const Image& image, const QRectF& target, std::optional<Color> tint)
{
    const ImageData* data = image.data();
    if (!data || data->isNull() || target.isEmpty())
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixelSize = devicePixels(target.size(), ratio);
    const bool sliced = isSliced(image);
    // A tint is applied only in the alwaysTemplate mode; automatic images keep their own colours.
    const bool tinted = tint && image.renderingMode() == ImageRenderingMode::alwaysTemplate;
    const QImage source = data->pixels(sourceSize(image, target.size(), ratio));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only a sliced or tinted image needs a canvas of its own; the others go straight to the screen.
    if (sliced || tinted)
        painter.drawImage(target, composed(image, source, pixelSize, sliced, tinted ? tint : std::nullopt));
    else
        painter.drawImage(target, source);
    painter.restore();
}

QImage ImageData::composed(const Image& image, const QImage& source, const QSize& pixelSize, bool sliced,
    std::optional<Color> tint)
{
    QImage canvas(pixelSize.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter onCanvas(&canvas);
    onCanvas.setRenderHint(QPainter::SmoothPixmapTransform);
    if (sliced) {
        const EdgeInsets insets = image.capInsets();
        // Source pixels per point, to turn the insets into source pixels: 80 pixels for 40 points
        // give 2, so an inset of 6 becomes 12. The lower bound of 1 keeps the divisor away from
        // zero.
        const double scale = source.width() / std::max(1.0, image.data()->size().width());
        const auto px = [scale](double points) { return int(std::lround(points * scale)); };
        qDrawBorderPixmap(&onCanvas, canvas.rect(),
            QMargins(px(insets.left), px(insets.top), px(insets.right), px(insets.bottom)),
            QPixmap::fromImage(source));
    } else {
        onCanvas.drawImage(QRectF(canvas.rect()), source);
    }
    if (tint) {
        // SourceIn takes the colour from the tint and multiplies its alpha by what is on the
        // canvas, so soft edges stay soft. The picture must therefore be drawn before this step.
        onCanvas.setCompositionMode(QPainter::CompositionMode_SourceIn);
        onCanvas.fillRect(canvas.rect(), toQt(*tint));
    }
    // The painter has to let go of the canvas before it is returned.
    onCanvas.end();
    return canvas;
}

} // namespace tarnwick::platform
