/*
 * Fetches the core keyboard's repeat timing through Xkb in X11 builds, and otherwise leaves the
 * struct's defaults.
 */
#include "platform/ui/KeyRepeatRate.h"

#include <QGuiApplication>

#if defined(TARNWICK_X11) && QT_CONFIG(xcb)
#define ASKS_X11
#include <X11/XKBlib.h>
#endif

namespace tarnwick::platform {

namespace {
    KeyRepeatRate read()
    {
        KeyRepeatRate rate;
#ifdef ASKS_X11
        const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        unsigned delay = 0;
        unsigned interval = 0;
        // Both values are replaced together or not at all: a zero for either keeps 660 and 40.
        if (x11 && x11->display() && XkbGetAutoRepeatRate(x11->display(), XkbUseCoreKbd, &delay, &interval) && delay > 0 && interval > 0) {
            rate.delay = delay;
            rate.interval = interval;
        }
#endif
        return rate;
    }
}

const KeyRepeatRate& KeyRepeatRate::ofDisplay()
{
    // The first call settles it: made before the application object exists, it fixes the defaults
    // for good.
    static const KeyRepeatRate rate = read();
    return rate;
}

} // namespace tarnwick::platform
