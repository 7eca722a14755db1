#include "platform/ui/DisplayKeys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <array>
#include <deque>

#ifdef TARNWICK_X11
#include <xcb/xcb.h>
#endif

namespace tarnwick::platform {

namespace {
    // How many of the display's last presses are told of: a bridge hands key events on late, but never
    // this many keys late.
    constexpr std::size_t pressesKept = 64;

    // A press the display sent, and whether it only repeated its key held down.
    struct Press {
        unsigned code = 0;
        unsigned long long time = 0;
        bool repeat = false;
    };

    // The last event the display sent of one key.
    struct Last {
        bool known = false;
        bool press = false;
        unsigned long long time = 0;
    };

    struct Sent {
        // By the display's code for the key (one byte on an X server).
        std::array<Last, 256> keys;
        std::deque<Press> presses;
    };

    Sent& sent()
    {
        static Sent state;
        return state;
    }

    // The display sent a press or a release of the key with code `code`, at `time` by its clock. It repeats
    // a key held down either with presses alone or with a release and a press at the same instant.
    void send(unsigned char code, bool press, unsigned long long time)
    {
        auto& state = sent();
        Last& last = state.keys[code];
        if (press) {
            state.presses.push_back({ code, time, last.known && (last.press || last.time == time) });
            if (state.presses.size() > pressesKept)
                state.presses.pop_front();
        }
        last = { true, press, time };
    }

#ifdef TARNWICK_X11
    // Sees each event of the X server as the application reads it, before any of its objects has it.
    class XcbKeys : public QObject, public QAbstractNativeEventFilter {
    public:
        using QObject::QObject;

        bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
        {
            if (eventType != "xcb_generic_event_t")
                return false;
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            const int type = event->response_type & ~0x80;
            if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
                const auto* key = static_cast<const xcb_key_press_event_t*>(message);
                send(key->detail, type == XCB_KEY_PRESS, key->time);
            }
            return false;
        }
    };
#endif
}

void DisplayKeys::listen()
{
#ifdef TARNWICK_X11
    static QPointer<XcbKeys> listening;
    if (listening || !qApp)
        return;
    listening = new XcbKeys(qApp);
    qApp->installNativeEventFilter(listening);
#endif
}

// A press that does not carry the display's code for its key (sent in code) is known by its time alone.
std::optional<bool> DisplayKeys::repeats(const QKeyEvent& press)
{
    const unsigned long long at = press.timestamp();
    if (at == 0)
        return std::nullopt;
    const auto& presses = sent().presses;
    for (auto told = presses.rbegin(); told != presses.rend(); ++told) {
        if (told->time == at && (press.nativeScanCode() == 0 || told->code == press.nativeScanCode()))
            return told->repeat;
    }
    return std::nullopt;
}

void DisplayKeys::forget()
{
    sent() = {};
}

} // namespace tarnwick::platform
