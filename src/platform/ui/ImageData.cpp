#include "platform/ui/ImageData.h"

#include "platform/ui/QtConvert.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace tarnwick::platform {

ImageData::ImageData(std::string name, QImage image, double scale)
    : name_(std::move(name))
    , image_(std::move(image))
    , scale_(scale)
{
}

ImageData::ImageData(std::string name, std::shared_ptr<QSvgRenderer> svg)
    : name_(std::move(name))
    , svg_(std::move(svg))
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

Color ImageData::colorAt(Point point) const
{
    const double scale = svg_ ? 1.0 : scale_;
    const QImage source = pixels(size().toSize());
    const QPoint pixel(int(std::floor(point.x * scale)), int(std::floor(point.y * scale)));
    if (!source.rect().contains(pixel))
        return Color::clear();
    return fromQt(source.pixelColor(pixel));
}

QImage ImageData::pixels(const QSize& size) const
{
    if (!svg_)
        return image_;
    const QSize pixelSize = size.expandedTo(QSize(1, 1));
    std::lock_guard lock(renderedMutex_);
    const auto kept = std::find_if(rendered_.begin(), rendered_.end(), [&](const QImage& image) { return image.size() == pixelSize; });
    if (kept != rendered_.end())
        return *kept;
    QImage rendered(pixelSize, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
        QPainter painter(&rendered);
        svg_->render(&painter);
    }
    constexpr std::size_t sizesKept = 4;
    if (rendered_.size() == sizesKept)
        rendered_.erase(rendered_.begin());
    rendered_.push_back(rendered);
    return rendered;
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
    const QSize pixelSize(int(std::ceil(target.width() * ratio)), int(std::ceil(target.height() * ratio)));
    const bool sliced = image.isResizable() && image.capInsets() != EdgeInsets {};
    const bool tinted = tint && image.renderingMode() == ImageRenderingMode::alwaysTemplate;
    const QImage source = data->pixels(sliced ? (data->size() * ratio).toSize() : pixelSize);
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
        const double scale = source.width() / std::max(1.0, image.data()->size().width());
        const auto px = [scale](double points) { return int(std::lround(points * scale)); };
        qDrawBorderPixmap(&onCanvas, canvas.rect(),
            QMargins(px(insets.left), px(insets.top), px(insets.right), px(insets.bottom)),
            QPixmap::fromImage(source));
    } else {
        onCanvas.drawImage(QRectF(canvas.rect()), source);
    }
    if (tint) {
        onCanvas.setCompositionMode(QPainter::CompositionMode_SourceIn);
        onCanvas.fillRect(canvas.rect(), toQt(*tint));
    }
    onCanvas.end();
    return canvas;
}

} // namespace tarnwick::platform
