/*
 * Paints a translucent black rounded rectangle over a widget's whole area; call it during the
 * widget's paint event, as QPainter requires.
 */
#include "platform/ui/PressedShade.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace tarnwick::platform {

namespace {
    // Alpha 80 of 255, about 31% black.
    const QColor shade(0, 0, 0, 80);
}

void PressedShade::paint(QWidget& widget, double cornerRadius)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(widget.rect()), cornerRadius, cornerRadius);
}

} // namespace tarnwick::platform
