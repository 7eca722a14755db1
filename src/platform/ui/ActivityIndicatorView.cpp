/*
 * Draws a wheel of twelve spokes fading in opacity, and turns it while the view animates. The view
 * holds the style, colour and animating state, and its setters ask for a repaint. The widget reads
 * that state back each time it paints, and painting also starts or kills the timer, whose ticks
 * advance the phase and ask for the next paint.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/ui/BackedWidget.h"
#include "platform/ui/QtConvert.h"

#include <QTimerEvent>
#include <QWidget>
#include <cmath>

namespace tarnwick::platform {

namespace {
    constexpr int spokes = 12;

    bool isLarge(ActivityIndicatorStyle style)
    {
        return style == ActivityIndicatorStyle::large || style == ActivityIndicatorStyle::whiteLarge;
    }

    Color colorFor(ActivityIndicatorStyle style)
    {
        return style == ActivityIndicatorStyle::whiteLarge || style == ActivityIndicatorStyle::white ? Color::white() : Color::gray(0.5);
    }

    // The wheel turns only while it is on screen; the turning is drawing alone, it decides nothing.
    class IndicatorWidget : public BackedWidget<QWidget> {
    protected:
        void paintContent(QPaintEvent*) override
        {
            auto* view = dynamic_cast<ActivityIndicatorView*>(ViewBacking::viewOf(this));
            if (!view)
                return;
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            // A 20 point square gives radius 10: spokes run from 4.5 to 9 points out, drawn with
            // the minimum pen width of 2.
            const double radius = std::min(width(), height()) / 2.0;
            painter.translate(width() / 2.0, height() / 2.0);
            QColor color = toQt(view->color());
            QPen pen(color, std::max(2.0, radius / 6), Qt::SolidLine, Qt::RoundCap);
            for (int i = 0; i < spokes; ++i) {
                // Opacity climbs from 0.25 to 1 around the wheel: at phase 0, spoke 0 has 0.25 and
                // spoke 11 has 1.
                color.setAlphaF(float(0.25 + 0.75 * ((i + phase_) % spokes) / double(spokes - 1)));
                pen.setColor(color);
                painter.setPen(pen);
                painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
                painter.rotate(360.0 / spokes);
            }
            // A zero `timer_` means none is running, so repeated paints do not start a second one.
            // Twelve ticks of 80 ms make a turn in 960 ms.
            if (view->isAnimating() && timer_ == 0)
                timer_ = startTimer(80);
            else if (!view->isAnimating() && timer_ != 0) {
                killTimer(timer_);
                timer_ = 0;
            }
        }

        void timerEvent(QTimerEvent*) override
        {
            phase_ = (phase_ + 1) % spokes;
            update();
        }

    private:
        int phase_ = 0;
        int timer_ = 0;
    };
}

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(new IndicatorWidget, isLarge(style) ? Rect(0, 0, 40, 40) : Rect(0, 0, 20, 20))
    , style_(style)
    , color_(colorFor(style))
{
    // Matches the initial state: stopped, and hiding when stopped.
    setHidden(true);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style)
{
    // Replaces any colour given through setColor, so a custom colour has to be set after the
    // style. The frame is left as it is.
    style_ = style;
    setColor(colorFor(style));
}

void ActivityIndicatorView::setColor(Color color)
{
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    // Takes effect at once on a stopped wheel; on a turning one it is only stored, for
    // stopAnimating to read.
    hidesWhenStopped_ = hides;
    if (!animating_)
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating()
{
    animating_ = true;
    setHidden(false);
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating()
{
    animating_ = false;
    if (hidesWhenStopped_)
        setHidden(true);
    setNeedsDisplay();
}

} // namespace tarnwick::platform
