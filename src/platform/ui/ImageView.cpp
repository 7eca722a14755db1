/*
 * Shows one image in a widget of its own, placed by the content mode. Layout works out the image's
 * rectangle and has a drawing rendered ahead for it; painting asks for the same rectangle, so the
 * sizes agree. The setters store their value and ask for a repaint, and a new image asks for
 * layout as well.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/BackedWidget.h"
#include "platform/ui/ImageData.h"
#include "platform/ui/QtConvert.h"

#include <QWidget>
#include <algorithm>

namespace tarnwick::platform {

namespace {
    class ImageViewWidget : public BackedWidget<QWidget> {
    protected:
        void paintContent(QPaintEvent*) override
        {
            auto* view = dynamic_cast<ImageView*>(ViewBacking::viewOf(this));
            if (!view || !view->image())
                return;
            QPainter painter(this);
            // Under scaleAspectFill the image can be larger than the view; the clip cuts off what
            // hangs over.
            painter.setClipRect(rect());
            ImageData::paint(painter, *view->image(), toQt(view->imageRect()), view->tintColor());
        }
    };
}

ImageView::ImageView(Rect frame)
    : View(new ImageViewWidget, frame)
{
    setUserInteractionEnabled(false);
}

// The frame starts at the origin with the image's natural size, or empty without an image. The
// size is read before the image is moved into the field.
ImageView::ImageView(std::optional<Image> image)
    : ImageView(Rect(0, 0, image ? image->size().width : 0, image ? image->size().height : 0))
{
    image_ = std::move(image);
}

void ImageView::setImage(std::optional<Image> image)
{
    image_ = std::move(image);
    setNeedsLayout();
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode)
{
    contentMode_ = mode;
    setNeedsDisplay();
}

void ImageView::setTintColor(Color color)
{
    tintColor_ = color;
    setNeedsDisplay();
}

void ImageView::layoutSubviews()
{
    if (image_)
        ImageData::prepare(*image_, toQt(imageRect()).size(), widget()->devicePixelRatioF());
}

// For a 200 by 100 image in 100 by 100 bounds, aspect fit scales by 0.5 and gives 100 by 50 at (0,
// 25); aspect fill scales by 1 and gives 200 by 100 at (-50, 0). Modes not named here centre the
// image at its natural size, and a resizable image takes the whole bounds in every mode.
Rect ImageView::imageRect() const
{
    const Rect b = bounds();
    const Size natural = image_ ? image_->size() : Size {};
    if (contentMode_ == ContentMode::scaleToFill || image_->isResizable() || natural.width <= 0 || natural.height <= 0)
        return b;
    double scale = 1;
    if (contentMode_ == ContentMode::scaleAspectFit)
        scale = std::min(b.width() / natural.width, b.height() / natural.height);
    else if (contentMode_ == ContentMode::scaleAspectFill)
        scale = std::max(b.width() / natural.width, b.height() / natural.height);
    const double width = natural.width * scale;
    const double height = natural.height * scale;
    return Rect((b.width() - width) / 2, (b.height() - height) / 2, width, height);
}

} // namespace tarnwick::platform
