#include "platform/ui/ViewWidget.h"

#include <QMouseEvent>

namespace tarnwick::platform {

void ViewWidget::mousePressEvent(QMouseEvent* event)
{
    auto view = ViewBacking::owner(this);
    // A tap recogniser up the chain watches its own widget: let the press travel up to it.
    for (const View* candidate = view.get(); candidate; candidate = candidate->superview()) {
        if (!candidate->gestureRecognizers().empty()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    if (view)
        view->touchesBegan();
}

} // namespace tarnwick::platform
