#pragma once

// The widget behind a control: a press highlights it, a release inside sends touch-up-inside (internal
// to the platform layer).
#include "platform/ui/BackedWidget.h"

#include <QWidget>

namespace tarnwick::platform {

class ControlWidget : public BackedWidget<QWidget> {
public:
    ControlWidget() = default;

protected:
    void paintContent(QPaintEvent*) override { }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace tarnwick::platform
