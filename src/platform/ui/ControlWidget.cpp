#include "platform/ui/ControlWidget.h"

#include "platform/ui/Control.h"

#include <QMouseEvent>

namespace tarnwick::platform {

void ControlWidget::mousePressEvent(QMouseEvent* event)
{
    auto control = ViewBacking::owner<Control>(this);
    if (!control || !control->isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    control->setHighlighted(true);
    control->sendActions(ControlEvent::touchDown);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    auto control = ViewBacking::owner<Control>(this);
    if (!control || !control->isHighlighted()) {
        event->ignore();
        return;
    }
    event->accept();
    control->setHighlighted(false);
    const bool inside = rect().contains(event->position().toPoint());
    control->sendActions(inside ? ControlEvent::touchUpInside : ControlEvent::touchUpOutside);
}

} // namespace tarnwick::platform
