#pragma once

// A Qt widget that draws its view's layer beneath and around its own content and lets the keyboard
// act on its view (internal to the platform layer). Every widget class behind a view derives from it.
#include "platform/ui/FocusChain.h"
#include "platform/ui/LayerPainter.h"
#include "platform/ui/ViewBacking.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tarnwick::platform {

template <class Base> class BackedWidget : public Base {
public:
    using Base::Base;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        auto* view = ViewBacking::viewOf(this);
        if (view) {
            QPainter painter(paintTarget());
            LayerPainter::paintUnderContent(painter, *view);
        }
        paintContent(event);
        if (view) {
            QPainter painter(paintTarget());
            LayerPainter::paintOverContent(painter, *view);
        }
    }

    // Space, Enter, Up and Down on a focused view that takes no typed text (FocusChain); other keys are
    // the widget's.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (FocusChain::keyPressed(*this, *event))
            event->accept();
        else
            Base::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (FocusChain::keyReleased(*this, *event))
            event->accept();
        else
            Base::keyReleaseEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        FocusChain::focusLost(*this);
        Base::focusOutEvent(event);
    }

    // Where drawing goes: the widget itself, or the viewport of a scrolling widget.
    virtual QWidget* paintTarget() { return this; }

    // The widget's own drawing between the layer's background and its border.
    virtual void paintContent(QPaintEvent* event) { Base::paintEvent(event); }
};

} // namespace tarnwick::platform
