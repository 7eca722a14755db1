#pragma once

// Draws one sublayer of a view's layer, stacked among the widgets of the view's subviews so that a layer
// added after a subview covers it until that subview is brought to the front (internal to the platform).
#include "platform/ui/Layer.h"

#include <QWidget>
#include <memory>

namespace tarnwick::platform {

class LayerWidget : public QWidget {
public:
    LayerWidget(const std::shared_ptr<Layer>& layer, QWidget* parent);
    const Layer* layer() const { return layer_.lock().get(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::weak_ptr<Layer> layer_;
};

} // namespace tarnwick::platform
