#include "KeyReleases.h"

#include "DesktopSession.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tarnwick::desktop {

namespace {
    bool modifier(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    }
}

KeyReleases::KeyReleases()
{
    // Installed last, so it sees each release before the key guard, which may keep it from the widget.
    qApp->installEventFilter(this);
}

bool KeyReleases::waitFor(int count, bool unmarked, double seconds)
{
    return DesktopSession::waitFor([&] { return (unmarked ? heardUnmarked_ : heard_) >= count; }, seconds);
}

bool KeyReleases::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyRelease)
        return false;
    // What the display sends comes to a window first, and goes on to the widget with the keyboard (a
    // bridge's late copy, or the display's own release when no bridge holds it): counted there only.
    QWidget* focused = QApplication::focusWidget();
    const bool arrived = focused ? watched == focused : watched->isWindowType();
    const auto* key = static_cast<QKeyEvent*>(event);
    if (arrived && !modifier(key->key())) {
        ++heard_;
        heardUnmarked_ += key->isAutoRepeat() ? 0 : 1;
    }
    return false;
}

} // namespace tarnwick::desktop
