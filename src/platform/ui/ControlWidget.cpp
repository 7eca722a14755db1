#include "platform/ui/ControlWidget.h"

#include "platform/ui/Control.h"
#include "platform/ui/Layer.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarnwick::platform {

namespace {
    // Laid over the control's background, beneath its title and image: dark enough to see on white and
    // on the blue bars alike.
    const QColor pressedShade(0, 0, 0, 80);
}

void ControlWidget::paintContent(QPaintEvent*)
{
    auto control = ViewBacking::owner<Control>(this);
    if (!control || !control->isHighlighted())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressedShade);
    const double radius = control->layer().cornerRadius();
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void ControlWidget::mousePressEvent(QMouseEvent* event)
{
    auto control = ViewBacking::owner<Control>(this);
    if (!control || !control->isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    touch_.begin(control.get(), event->globalPosition());
    control->setHighlighted(true);
    control->sendActions(ControlEvent::touchDown);
}

// The highlight follows the pointer in and out, until the press turns into a drag.
void ControlWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!touch_.isActive()) {
        event->ignore();
        return;
    }
    event->accept();
    touch_.move(event->globalPosition());
    if (auto control = ViewBacking::owner<Control>(this))
        control->setHighlighted(!touch_.isDragging() && rect().contains(event->position().toPoint()));
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    auto control = ViewBacking::owner<Control>(this);
    if (!control || !touch_.isActive()) {
        event->ignore();
        return;
    }
    event->accept();
    const bool dragged = touch_.isDragging();
    const bool inside = rect().contains(event->position().toPoint());
    touch_.end(*this, event->position());
    control->setHighlighted(false);
    if (!dragged)
        control->sendActions(inside ? ControlEvent::touchUpInside : ControlEvent::touchUpOutside);
}

} // namespace tarnwick::platform
