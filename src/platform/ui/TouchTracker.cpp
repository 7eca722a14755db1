/*
 * Follows one press from begin through move to end and decides between a tap and a drag. Straying
 * is remembered until the next begin, so a press that wanders off and comes back is still no tap.
 */
#include "platform/ui/TouchTracker.h"

#include "platform/ui/ScrollView.h"

#include <QWidget>
#include <cmath>

namespace tarnwick::platform {

void TouchTracker::begin(View* view, QPointF globalPosition)
{
    scroller_.reset();
    inScrollView_ = false;
    // The nearest scroll view wins, the pressed view itself included.
    for (View* candidate = view; candidate; candidate = candidate->superview()) {
        if (dynamic_cast<ScrollView*>(candidate)) {
            scroller_ = candidate->weak_from_this();
            inScrollView_ = true;
            break;
        }
    }
    start_ = last_ = globalPosition;
    active_ = true;
    strayed_ = false;
}

void TouchTracker::move(QPointF globalPosition)
{
    if (!active_)
        return;
    const QPointF moved = globalPosition - start_;
    // A move of (5, 6) is about 7.8 and stays a tap; (6, 6) is about 8.5 and strays.
    if (!strayed_ && std::hypot(moved.x(), moved.y()) > slop) {
        strayed_ = true;
        // The drag starts where the press was, so the content follows the pointer from there.
        last_ = start_;
    }
    if (!strayed_)
        return;
    // The cast holds because begin stores nothing but a ScrollView here.
    if (auto scroller = std::static_pointer_cast<ScrollView>(scroller_.lock())) {
        const QPointF step = globalPosition - last_;
        scroller->scrollBy(-step.x(), -step.y());
    }
    last_ = globalPosition;
}

bool TouchTracker::end(const QWidget& widget, QPointF localPosition)
{
    if (!active_)
        return false;
    active_ = false;
    scroller_.reset();
    return !strayed_ && widget.rect().contains(localPosition.toPoint());
}

} // namespace tarnwick::platform
