/*
 * Asks the callback about close events alone, lets other events through unasked, and swallows a
 * close that the callback turns down.
 */
#include "platform/ui/WindowCloseFilter.h"

#include <QEvent>

namespace tarnwick::platform {

WindowCloseFilter::WindowCloseFilter(std::function<bool()> mayClose)
    : mayClose_(std::move(mayClose))
{
}

bool WindowCloseFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close || mayClose_())
        return QObject::eventFilter(watched, event);
    event->ignore();
    return true;
}

} // namespace tarnwick::platform
