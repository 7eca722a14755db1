#pragma once

// The widget behind a plain view: draws the layer and hands taps that no control took to the view, on
// release (internal to the platform layer). A view that a tap recogniser makes a control (a back control
// in a bar) looks pressed as a control does while it is held.
#include "platform/ui/BackedWidget.h"
#include "platform/ui/TouchTracker.h"

#include <QWidget>

namespace tarnwick::platform {

class ViewWidget : public BackedWidget<QWidget> {
public:
    ViewWidget() = default;

protected:
    void paintContent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TouchTracker touch_;
};

} // namespace tarnwick::platform
