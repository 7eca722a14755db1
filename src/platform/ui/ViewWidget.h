#pragma once

// The widget behind a plain view: draws the layer and hands presses that no control took to the view.
#include "platform/ui/BackedWidget.h"

#include <QWidget>

namespace tarnwick::platform {

class ViewWidget : public BackedWidget<QWidget> {
public:
    ViewWidget() = default;

protected:
    void paintContent(QPaintEvent*) override { }
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace tarnwick::platform
