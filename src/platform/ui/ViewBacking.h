#pragma once

// The link from a Qt widget back to the view that owns it (internal to the platform layer).
#include "platform/ui/View.h"

#include <memory>

class QWidget;

namespace tarnwick::platform {

class ViewBacking {
public:
    static void attach(QWidget* widget, View* view);
    static void detach(QWidget* widget);
    static View* viewOf(const QWidget* widget);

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
