/*
 * Scrolls by moving a document view to the negative of the content offset inside fixed bounds.
 * Wheel input goes through scrollBy to setContentOffset, which clamps the offset, places the
 * document and then calls didScroll. Changes of content size or layout place the document first
 * and then pass the current offset through the same clamp. Each placement of the document also
 * updates the two indicators, which are ordinary subviews kept in front.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/Layer.h"
#include "platform/ui/ViewWidget.h"

#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace tarnwick::platform {

namespace {
    constexpr double indicatorThickness = 3;
    constexpr double indicatorInset = 2;
    constexpr double indicatorMinimumLength = 24;
    constexpr Color indicatorColor = Color::gray(0, 0.35);

    std::shared_ptr<View> makeIndicator()
    {
        auto indicator = std::make_shared<View>();
        indicator->setBackgroundColor(indicatorColor);
        indicator->layer().setCornerRadius(indicatorThickness / 2);
        indicator->setUserInteractionEnabled(false);
        indicator->setHidden(true);
        return indicator;
    }

    // Where an indicator runs along a track of `track` points, for a view of `visible` points over
    // `content` points scrolled by `offset`.
    std::pair<double, double> indicatorSpan(double track, double visible, double content, double offset)
    {
        // With a track of 396, 400 visible of 1600 and an offset of 600, the length is 99 and the
        // position half of the remaining 297, so 148.5. The inner min keeps the lower bound from
        // passing the upper one on tracks shorter than 24, as std::clamp requires.
        const double length = std::clamp(track * visible / content, std::min(indicatorMinimumLength, track), track);
        const double travel = content - visible;
        const double position = travel > 0 ? (track - length) * std::clamp(offset / travel, 0.0, 1.0) : 0;
        return { position, length };
    }

    class ScrollViewWidget : public ViewWidget {
    protected:
        void wheelEvent(QWheelEvent* event) override
        {
            auto view = ViewBacking::owner<ScrollView>(this);
            // An ignored event goes on to the parent widget, so an enclosing scroller can still
            // use it.
            if (!view || !view->isScrollEnabled()) {
                event->ignore();
                return;
            }
            // Pixel deltas are used as they come; otherwise the angle is halved, so a usual notch
            // of 120 moves 60 points. The signs are flipped below because a positive delta means
            // scrolling back towards the start.
            const QPoint pixels = event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
            view->scrollBy(-pixels.x(), -pixels.y());
            event->accept();
        }
    };
}

ScrollView::ScrollView(Rect frame)
    : View(new ScrollViewWidget, frame)
    , documentView_(std::make_shared<View>())
    , verticalIndicator_(makeIndicator())
    , horizontalIndicator_(makeIndicator())
{
    // The document goes in first so that the indicators stack above it.
    addSubview(documentView_);
    addSubview(verticalIndicator_);
    addSubview(horizontalIndicator_);
    placeDocument();
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    showsVertical_ = shows;
    placeIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    showsHorizontal_ = shows;
    placeIndicators();
}

// Content 1000 high in a view of 400 allows offsets from 0 to 600; content smaller than the view
// stays at 0. An offset that clamps to the current one returns early, so didScroll runs only on a
// real move.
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
    // Needed even though the next call may place the document too: that call returns early when
    // the old offset is still valid.
    placeDocument();
    setContentOffset(contentOffset_);
}

// Disabling stops scrollBy and the wheel and hides the indicators, but setContentOffset still
// moves the content.
void ScrollView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    placeIndicators();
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

void ScrollView::scrollRectToVisible(Rect rect)
{
    const auto along = [](double offset, double visible, double from, double to) {
        if (from < offset)
            return from;
        // Moves just far enough to show the end, but never past the start. With 100 visible from
        // 0, a span of 150 to 180 gives 80, while 150 to 300 does not fit and gives 150.
        if (to > offset + visible)
            return std::min(from, to - visible);
        return offset;
    };
    setContentOffset(Point { along(contentOffset_.x, bounds().width(), rect.minX(), rect.maxX()),
        along(contentOffset_.y, bounds().height(), rect.minY(), rect.maxY()) });
}

void ScrollView::layoutSubviews()
{
    placeDocument();
    // New bounds can lower the largest offset, so the current one is clamped again.
    setContentOffset(contentOffset_);
}

void ScrollView::placeDocument()
{
    // At least as large as the view, so short content still fills it.
    documentView_->setFrame(Rect(-contentOffset_.x, -contentOffset_.y, std::max(contentSize_.width, bounds().width()),
        std::max(contentSize_.height, bounds().height())));
    placeIndicators();
}

// Along the right and bottom edges, above the content (a subview added later must not hide them).
void ScrollView::placeIndicators()
{
    if (!verticalIndicator_)
        return;
    const Rect b = bounds();
    const bool vertical = scrollEnabled_ && showsVertical_ && contentSize_.height > b.height() && b.height() > 0;
    const bool horizontal = scrollEnabled_ && showsHorizontal_ && contentSize_.width > b.width() && b.width() > 0;
    verticalIndicator_->setHidden(!vertical);
    horizontalIndicator_->setHidden(!horizontal);
    const double corner = indicatorThickness + indicatorInset;
    const auto keepOnTop = [this](const View& indicator) {
        const auto& all = subviews();
        // Either of the last two places will do; insisting on the very last would make the two
        // indicators swap places on every pass.
        if (all.size() >= 2 && all[all.size() - 1].get() != &indicator && all[all.size() - 2].get() != &indicator)
            bringSubviewToFront(&indicator);
    };
    if (vertical) {
        // When both show, each track gives up the 5 points of the shared corner: a height of 400
        // leaves 396 alone and 391 with both.
        const double track = b.height() - 2 * indicatorInset - (horizontal ? corner : 0);
        const auto [position, length] = indicatorSpan(track, b.height(), contentSize_.height, contentOffset_.y);
        verticalIndicator_->setFrame(Rect(b.width() - corner, indicatorInset + position, indicatorThickness, length));
        keepOnTop(*verticalIndicator_);
    }
    if (horizontal) {
        const double track = b.width() - 2 * indicatorInset - (vertical ? corner : 0);
        const auto [position, length] = indicatorSpan(track, b.width(), contentSize_.width, contentOffset_.x);
        horizontalIndicator_->setFrame(Rect(indicatorInset + position, b.height() - corner, length, indicatorThickness));
        keepOnTop(*horizontalIndicator_);
    }
}

} // namespace tarnwick::platform
