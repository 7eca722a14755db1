/*
 * Links widgets and views through two records: a property on the widget holds the view's address,
 * and a set of widget addresses answers membership without touching the object asked about.
 */
#include "platform/ui/ViewBacking.h"

#include <QVariant>
#include <QWidget>
#include <unordered_set>

namespace tarnwick::platform {

namespace {
    constexpr const char* viewProperty = "tarnwickView";

    // Never destroyed: widgets may still go after static destruction has begun.
    std::unordered_set<const QObject*>& backed()
    {
        static auto* widgets = new std::unordered_set<const QObject*>;
        return *widgets;
    }
}

void ViewBacking::attach(QWidget* widget, View* view)
{
    widget->setProperty(viewProperty, QVariant::fromValue(reinterpret_cast<quintptr>(view)));
    // Only an address new to the set gets a handler, so attaching a widget again just replaces its
    // view.
    if (backed().insert(widget).second)
        QObject::connect(widget, &QObject::destroyed, [widget] { backed().erase(widget); });
}

void ViewBacking::detach(QWidget* widget)
{
    widget->setProperty(viewProperty, QVariant());
    backed().erase(widget);
}

View* ViewBacking::viewOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return reinterpret_cast<View*>(widget->property(viewProperty).value<quintptr>());
}

bool ViewBacking::backs(const QObject* object) { return backed().contains(object); }

} // namespace tarnwick::platform
