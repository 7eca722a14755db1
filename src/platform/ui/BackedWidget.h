#pragma once

// A Qt widget that draws its view's layer beneath and around its own content (internal to the
// platform layer). Every widget class behind a view derives from it.
#include "platform/ui/LayerPainter.h"
#include "platform/ui/ViewBacking.h"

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

    // Where drawing goes: the widget itself, or the viewport of a scrolling widget.
    virtual QWidget* paintTarget() { return this; }

    // The widget's own drawing between the layer's background and its border.
    virtual void paintContent(QPaintEvent* event) { Base::paintEvent(event); }
};

} // namespace tarnwick::platform
