/*
 * Turns mouse events into highlight changes and control events, and paints the shade while the
 * control is highlighted. A press starts touch_, moves update it and the release ends it; a move
 * or release without an active touch is ignored, which lets Qt offer it to the parent widget. The
 * handlers look the control up afresh and allow for there being none.
 */
#include "platform/ui/ControlWidget.h"

#include "platform/ui/Control.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PressedShade.h"

#include <QMouseEvent>

namespace tarnwick::platform {

void ControlWidget::paintContent(QPaintEvent*)
{
    auto control = ViewBacking::owner<Control>(this);
    if (control && control->isHighlighted())
        PressedShade::paint(*this, control->layer().cornerRadius());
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
    // Cleared before the actions run, so they find the control no longer highlighted.
    control->setHighlighted(false);
    // In a widget 100 by 40, a release at (5, 5) sends touchUpInside and one at (120, 5)
    // touchUpOutside; after a drag neither is sent.
    if (!dragged)
        control->sendActions(inside ? ControlEvent::touchUpInside : ControlEvent::touchUpOutside);
}

} // namespace tarnwick::platform
