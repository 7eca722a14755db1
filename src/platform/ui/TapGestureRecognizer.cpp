#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/View.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

namespace tarnwick::platform {

namespace {
    constexpr double slop = 10;

    // Watches the view's widget: presses propagate up to it from content that does not take them.
    class TapFilter : public QObject {
    public:
        explicit TapFilter(TapGestureRecognizer* recognizer)
            : recognizer_(recognizer)
        {
        }

        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress) {
                pressedAt_ = static_cast<QMouseEvent*>(event)->globalPosition();
                pressed_ = true;
                return recognizer_->isEnabled();
            }
            if (event->type() == QEvent::MouseButtonRelease && pressed_) {
                pressed_ = false;
                const QPointF moved = static_cast<QMouseEvent*>(event)->globalPosition() - pressedAt_;
                if (!recognizer_->isEnabled() || std::abs(moved.x()) > slop || std::abs(moved.y()) > slop)
                    return false;
                const auto keep = recognizer_->weak_from_this().lock();
                recognizer_->recognize();
                return true;
            }
            return false;
        }

    private:
        TapGestureRecognizer* recognizer_;
        QPointF pressedAt_;
        bool pressed_ = false;
    };
}

TapGestureRecognizer::TapGestureRecognizer() = default;

TapGestureRecognizer::~TapGestureRecognizer()
{
    detach();
}

void TapGestureRecognizer::addTarget(const std::shared_ptr<const void>& target, std::string action, Action handler)
{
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

void TapGestureRecognizer::attach(View* view)
{
    detach();
    view_ = view;
    if (auto* widget = view->widget()) {
        filter_ = new TapFilter(this);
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
