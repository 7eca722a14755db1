/*
 * Shades a focusable view while one of its recognizers is pressed, and follows a press through its
 * moves to its release. Only a press that finds no recognizer on the view or its ancestors starts
 * the tracker. Moves and releases without an active touch are ignored, which lets Qt offer them to
 * the parent widget.
 */
#include "platform/ui/ViewWidget.h"

#include "platform/ui/Layer.h"
#include "platform/ui/PressedShade.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QMouseEvent>
#include <algorithm>

namespace tarnwick::platform {

void ViewWidget::paintContent(QPaintEvent*)
{
    const auto* view = ViewBacking::viewOf(this);
    if (!view || !view->canBecomeFocused())
        return;
    const auto& recognizers = view->gestureRecognizers();
    if (std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) { return recognizer->isPressed(); }))
        PressedShade::paint(*this, view->layer().cornerRadius());
}

void ViewWidget::mousePressEvent(QMouseEvent* event)
{
    auto view = ViewBacking::owner(this);
    // A tap recogniser up the chain watches its own widget: let the press travel up to it.
    for (const View* candidate = view.get(); candidate; candidate = candidate->superview()) {
        // The walk starts at this view, so its own recognizer also keeps the tracker from
        // starting.
        if (!candidate->gestureRecognizers().empty()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    touch_.begin(view.get(), event->globalPosition());
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!touch_.isActive()) {
        event->ignore();
        return;
    }
    event->accept();
    touch_.move(event->globalPosition());
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!touch_.isActive()) {
        event->ignore();
        return;
    }
    event->accept();
    // The tracker decides whether this release counts; if not, the view hears nothing.
    if (!touch_.end(*this, event->position()))
        return;
    if (auto view = ViewBacking::owner(this))
        view->touchesBegan();
}

} // namespace tarnwick::platform
