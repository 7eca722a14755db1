/*
 * Turns mouse presses on a view's widget into taps by means of an event filter. The filter follows
 * press, move and release, keeps the pressed state up to date and calls recognize when the tracker
 * accepts the release; recognize then sends the actions. attach and detach control the life of the
 * filter, which must not outlast the recognizer it points to.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/TouchTracker.h"
#include "platform/ui/View.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

namespace tarnwick::platform {

namespace {
    // Watches the view's widget: presses propagate up to it from content that does not take them.
    class TapFilter : public QObject {
    public:
        explicit TapFilter(TapGestureRecognizer* recognizer)
            : recognizer_(recognizer)
        {
        }

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
                touch_.begin(recognizer_->view(), static_cast<QMouseEvent*>(event)->globalPosition());
                recognizer_->setPressed(recognizer_->isEnabled());
                // An enabled recognizer takes the press, so it goes no further; a disabled one
                // lets it through to the widget.
                return recognizer_->isEnabled();
            case QEvent::MouseMove:
                if (!touch_.isActive())
                    return false;
                touch_.move(static_cast<QMouseEvent*>(event)->globalPosition());
                // Pressed while the pointer stays inside, until the press turns into a drag.
                recognizer_->setPressed(!touch_.isDragging() && inside(*static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event)));
                return true;
            case QEvent::MouseButtonRelease:
                recognizer_->setPressed(false);
                return touch_.isActive() && released(*static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
            default:
                return false;
            }
        }

    private:
        static bool inside(const QWidget& widget, const QMouseEvent& event)
        {
            return widget.rect().contains(widget.mapFromGlobal(event.globalPosition()).toPoint());
        }

        bool released(const QWidget& widget, const QMouseEvent& event)
        {
            const QPointF local = widget.mapFromGlobal(event.globalPosition());
            if (!touch_.end(widget, local) || !recognizer_->isEnabled())
                return false;
            // An action may drop the last reference to the recognizer or detach it, which deletes
            // this filter, so nothing here reads a member after the call.
            const auto keep = recognizer_->weak_from_this().lock();
            recognizer_->recognize();
            return true;
        }

        TapGestureRecognizer* recognizer_;
        TouchTracker touch_;
    };
}

TapGestureRecognizer::TapGestureRecognizer() = default;

TapGestureRecognizer::~TapGestureRecognizer()
{
    detach();
}

void TapGestureRecognizer::addTarget(const std::shared_ptr<const void>& target, std::string action, Action handler)
{
    // One event bit is enough for a tap. The flag tells an action attached without a target from
    // one whose target is gone, which is skipped.
    actions_.add(target, target != nullptr, std::move(action), 1, std::move(handler));
}

std::vector<std::string> TapGestureRecognizer::actions(const void* target) const
{
    return actions_.actions(target, 1);
}

void TapGestureRecognizer::recognize()
{
    if (!enabled_)
        return;
    const auto keep = weak_from_this().lock();
    actions_.send(*this, 1);
}

void TapGestureRecognizer::setPressed(bool pressed)
{
    // Mouse moves call this again and again, so only a change repaints the view.
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    if (view_)
        view_->setNeedsDisplay();
}

void TapGestureRecognizer::attach(View* view)
{
    // The view must not be null. Leaving the old one first keeps a recognizer to a single filter.
    detach();
    view_ = view;
    if (auto* widget = view->widget()) {
        filter_ = new TapFilter(this);
        // As a child of the widget, the filter is deleted by Qt if the widget goes first.
        filter_->setParent(widget);
        widget->installEventFilter(filter_);
    }
}

void TapGestureRecognizer::detach()
{
    if (view_ && filter_ && view_->widget()) {
        view_->widget()->removeEventFilter(filter_);
        delete filter_;
    }
    filter_ = nullptr;
    view_ = nullptr;
}

} // namespace tarnwick::platform
