/*
 * Paints one layer tree in a child widget that covers its parent, and paints nothing once the
 * layer is gone.
 */
#include "platform/ui/LayerWidget.h"

#include "platform/ui/LayerPainter.h"

#include <QPainter>

namespace tarnwick::platform {

// The parent must not be null. Mouse events pass through to the widgets beneath.
LayerWidget::LayerWidget(const std::shared_ptr<Layer>& layer, QWidget* parent)
    : QWidget(parent)
    , layer_(layer)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(parent->rect());
    show();
}

void LayerWidget::paintEvent(QPaintEvent*)
{
    if (auto layer = layer_.lock()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        LayerPainter::paintLayer(painter, *layer);
    }
}

} // namespace tarnwick::platform
