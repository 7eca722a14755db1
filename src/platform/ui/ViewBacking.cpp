#include "platform/ui/ViewBacking.h"

#include <QVariant>
#include <QWidget>

namespace tarnwick::platform {

namespace {
    constexpr const char* viewProperty = "tarnwickView";
}

void ViewBacking::attach(QWidget* widget, View* view)
{
    widget->setProperty(viewProperty, QVariant::fromValue(reinterpret_cast<quintptr>(view)));
}

void ViewBacking::detach(QWidget* widget)
{
    widget->setProperty(viewProperty, QVariant());
}

View* ViewBacking::viewOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return reinterpret_cast<View*>(widget->property(viewProperty).value<quintptr>());
}

} // namespace tarnwick::platform
