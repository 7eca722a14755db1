/*
 * Both entry points go through draw, which marks the whole tree for layout, lays it out and paints
 * the view's widget with its children onto a transparent image. A missing widget or an empty size
 * gives a null image, which render turns into nullopt and writePng into false.
 */
#include "platform/ui/ViewRenderer.h"

#include "platform/ui/ImageData.h"
#include "platform/ui/View.h"

#include <QPainter>
#include <QWidget>

namespace tarnwick::platform {

namespace {
    void layoutTree(View& view)
    {
        view.setNeedsLayout();
        for (const auto& subview : view.subviews())
            layoutTree(*subview);
    }

    QImage draw(View& view, double scale)
    {
        layoutTree(view);
        view.layoutIfNeeded();
        QWidget* widget = view.widget();
        // The casts drop fractions: 10.5 points at scale 1 become 10 pixels.
        const QSize size(int(view.bounds().width() * scale), int(view.bounds().height() * scale));
        if (!widget || size.isEmpty())
            return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
}

std::optional<Image> ViewRenderer::render(View& view, double scale)
{
    QImage image = draw(view, scale);
    if (image.isNull())
        return std::nullopt;
    // From here the scale travels beside the pixels, so the image's own ratio returns to 1.
    image.setDevicePixelRatio(1);
    return ImageData::wrap(std::move(image), scale);
}

bool ViewRenderer::writePng(View& view, const std::string& path, double scale)
{
    const QImage image = draw(view, scale);
    return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

} // namespace tarnwick::platform
