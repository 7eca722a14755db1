#pragma once

// The widget behind a control: a press highlights it, a release inside sends touch-up-inside; a press
// that drags the scroll view it is in sends nothing more (internal to the platform layer). While
// highlighted (held by the pointer or by Space) the control is drawn darker, whatever it looks like.
#include "platform/ui/BackedWidget.h"
#include "platform/ui/TouchTracker.h"

#include <QWidget>

namespace tarnwick::platform {

class ControlWidget : public BackedWidget<QWidget> {
public:
    ControlWidget() = default;

protected:
    void paintContent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TouchTracker touch_;
};

} // namespace tarnwick::platform
