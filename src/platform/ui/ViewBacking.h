#pragma once

// The link from a Qt widget back to the view that owns it (internal to the platform layer).
#include "platform/ui/View.h"

#include <memory>

class QObject;
class QWidget;

namespace tarnwick::platform {

class ViewBacking {
public:
    static void attach(QWidget* widget, View* view);
    static void detach(QWidget* widget);
    static View* viewOf(const QWidget* widget);
    // Whether `object` is a widget some view is backed by, found by its address alone: Qt hands out
    // objects of other libraries (the browser's) that must not be touched to find out.
    static bool backs(const QObject* object);

    // The owning view kept alive for the length of an event, or nothing once it is being destroyed.
    template <class T = View> static std::shared_ptr<T> owner(const QWidget* widget)
    {
        auto* view = viewOf(widget);
        if (!view)
            return nullptr;
        return std::dynamic_pointer_cast<T>(view->weak_from_this().lock());
    }
};

} // namespace tarnwick::platform
