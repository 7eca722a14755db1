#include "platform/ui/ScrollView.h"

#include "platform/ui/ViewWidget.h"

#include <QWheelEvent>
#include <algorithm>

namespace tarnwick::platform {

namespace {
    class ScrollViewWidget : public ViewWidget {
    protected:
        void wheelEvent(QWheelEvent* event) override
        {
            auto view = ViewBacking::owner<ScrollView>(this);
            if (!view || !view->isScrollEnabled()) {
                event->ignore();
                return;
            }
            const QPoint pixels = event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
            view->scrollBy(-pixels.x(), -pixels.y());
            event->accept();
        }
    };
}

ScrollView::ScrollView(Rect frame)
    : View(new ScrollViewWidget, frame)
    , documentView_(std::make_shared<View>())
{
    addSubview(documentView_);
    placeDocument();
}

void ScrollView::setContentOffset(Point offset)
{
    const double maxX = std::max(0.0, contentSize_.width - bounds().width());
    const double maxY = std::max(0.0, contentSize_.height - bounds().height());
    const Point clamped { std::clamp(offset.x, 0.0, maxX), std::clamp(offset.y, 0.0, maxY) };
    if (clamped == contentOffset_)
        return;
    contentOffset_ = clamped;
    placeDocument();
    didScroll();
}

void ScrollView::setContentSize(Size size)
{
    contentSize_ = size;
    placeDocument();
    setContentOffset(contentOffset_);
}

void ScrollView::scrollBy(double dx, double dy)
{
    if (scrollEnabled_)
        setContentOffset(Point { contentOffset_.x + dx, contentOffset_.y + dy });
}

Rect ScrollView::visibleRect() const
{
    return Rect(contentOffset_.x, contentOffset_.y, bounds().width(), bounds().height());
}

void ScrollView::layoutSubviews()
{
    placeDocument();
    setContentOffset(contentOffset_);
}

void ScrollView::placeDocument()
{
    documentView_->setFrame(Rect(-contentOffset_.x, -contentOffset_.y, std::max(contentSize_.width, bounds().width()),
        std::max(contentSize_.height, bounds().height())));
}

} // namespace tarnwick::platform
