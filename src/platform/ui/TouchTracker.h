#pragma once

// One press of the pointer followed to its release, as a finger on a touch screen (internal to the
// platform layer). It is a tap when it ends inside the pressed widget without having strayed more than a
// few points; once it strays inside a scroll view it drags that scroll view and is no tap any more.
#include <QPointF>

#include <memory>

class QWidget;

namespace tarnwick::platform {

class ScrollView;
class View;

class TouchTracker {
public:
    // How far, in points, a press may wander and still be a tap.
    static constexpr double slop = 8;

    // A press at `globalPosition` on the widget of `view` (which may be nothing).
    void begin(View* view, QPointF globalPosition);
    // The pointer moved while pressed: drags the scroll view once the touch has strayed.
    void move(QPointF globalPosition);
    // The release: whether the touch was a tap on `widget`, released at `localPosition`. Ends the touch.
    bool end(const QWidget& widget, QPointF localPosition);

    bool isActive() const { return active_; }
    // Whether it strayed beyond the slop.
    bool hasStrayed() const { return strayed_; }
    // Whether it strayed inside a scroll view: it scrolls, and chooses nothing.
    bool isDragging() const { return strayed_ && inScrollView_; }

private:
    std::weak_ptr<View> scroller_;
    QPointF start_;
    QPointF last_;
    bool active_ = false;
    bool strayed_ = false;
    bool inScrollView_ = false;
};

} // namespace tarnwick::platform
