#include "platform/ui/KeyRepeat.h"

#include "platform/dispatch/DispatchQueue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnwick::platform {

namespace {
    // How long a release waits for a press that would make it a repeat's. The display sends the two
    // together, but an accessibility bridge passes each on in a reply of its own.
    constexpr double releaseSettles = 0.05;
    // By the display's clock (milliseconds): a press further than this from the release before it is a
    // key pressed anew, not a repeat.
    constexpr quint64 repeatSlack = 10;
    // By the display's clock (milliseconds): no display starts repeating a held key sooner than this after
    // its press.
    constexpr quint64 repeatDelayAtLeast = 250;

    // What became of a press its shortcut override announced.
    struct Announced {
        bool repeat = false;
        bool kept = false;
    };

    // A key that is down.
    struct Held {
        // The widget its first press went to (none when that press was not seen here).
        QPointer<QWidget> receiver;
        // When the display says its first press was (0 when it did not say).
        quint64 pressedAt = 0;
        // A press its shortcut override announced, until its key event comes.
        std::optional<Announced> announced;
        // A release not marked as a repeat, kept back until it is known whether the key came up.
        std::shared_ptr<QKeyEvent> release;
    };

    // A key that came up: when, and what its press went to.
    struct Released {
        quint64 at = 0;
        QPointer<QWidget> receiver;
    };

    // What a key event looks like, to know it again as it goes on from the window to a widget and
    // from the widget to its parents.
    struct Seen {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 time = 0;
        bool marked = false;

        static Seen of(const QKeyEvent& event)
        {
            return { &event, event.type(), event.key(), event.timestamp(), event.isAutoRepeat() };
        }
        bool operator==(const Seen&) const = default;
        // Whether this is `delivered`, or the shortcut override Qt sends to a widget first when a key
        // press reaches it passed on rather than from the display (as an accessibility bridge passes it).
        bool belongsTo(const Seen& delivered) const
        {
            return *this == delivered
                || (type == QEvent::ShortcutOverride && delivered.type == QEvent::KeyPress && key == delivered.key
                    && time == delivered.time && marked == delivered.marked);
        }
    };

    struct Keys {
        std::unordered_map<int, Held> down;
        std::unordered_map<int, Released> up;
        // The last key event that came through a window: only those come from the display.
        Seen arriving;
        Seen judged;
        bool kept = false;
        // A release being handed on late, which nothing judges again.
        bool handingOn = false;
        unsigned releasesKept = 0;
    };

    Keys& keys()
    {
        static Keys state;
        return state;
    }

    // Repeats that act as a person expects a held key to: moving along a list or through the controls,
    // and typing in a field that takes text.
    bool repeatWanted(const QWidget& receiver, int key)
    {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return false;
        default:
            return receiver.testAttribute(Qt::WA_InputMethodEnabled);
        }
    }

    // `key` came up: its release goes to the widget that had the press if that still has the keyboard.
    void cameUp(int key)
    {
        auto& state = keys();
        const auto found = state.down.find(key);
        if (found == state.down.end() || !found->second.release)
            return;
        const Held held = std::move(found->second);
        state.down.erase(found);
        state.up[key] = { held.release->timestamp(), held.receiver };
        QWidget* focused = QApplication::focusWidget();
        if (!held.receiver || held.receiver != focused)
            return;
        state.handingOn = true;
        QCoreApplication::sendEvent(focused, held.release.get());
        state.handingOn = false;
    }

    // Every release kept back, but that of `key` when given, was a key coming up.
    void settleAllBut(std::optional<int> key)
    {
        std::vector<int> settled;
        for (const auto& [other, held] : keys().down) {
            if (other != key && held.release)
                settled.push_back(other);
        }
        for (const int other : settled)
            cameUp(other);
    }

    // Whether `press` of a key that is down (`held`) is the key pressed anew rather than a repeat: its
    // release came well before it. An accessibility bridge passes a release on late and without its time,
    // even after the next press's shortcut override (which has its time); a press sooner after the key's
    // first press than any display starts repeating is then the key pressed anew.
    bool pressedAnew(const Held& held, const QKeyEvent& press)
    {
        const quint64 at = press.timestamp();
        if (press.isAutoRepeat() || at == 0)
            return false;
        if (held.release && held.release->timestamp() != 0)
            return at > held.release->timestamp() + repeatSlack;
        return held.pressedAt != 0 && at < held.pressedAt + repeatDelayAtLeast;
    }

    // `press` is a press's key event, or its shortcut override (`announcing`).
    bool keepsPress(QWidget& receiver, const QKeyEvent& press, bool announcing)
    {
        auto& state = keys();
        const int key = press.key();
        auto found = state.down.find(key);
        if (found != state.down.end() && pressedAnew(found->second, press)) {
            if (found->second.release)
                cameUp(key);
            else
                state.down.erase(found);
            found = state.down.end();
        }
        if (!announcing && found != state.down.end() && found->second.announced) {
            // The key event of a press its shortcut override announced.
            found->second.release.reset();
            return std::exchange(found->second.announced, std::nullopt)->kept;
        }
        bool repeat = true;
        if (found != state.down.end()) {
            found->second.release.reset();
        } else {
            const auto last = state.up.find(key);
            const bool late = last != state.up.end() && press.timestamp() != 0 && press.timestamp() == last->second.at;
            repeat = press.isAutoRepeat() || late;
            found = state.down.emplace(key, Held {}).first;
            found->second.receiver = late ? last->second.receiver : QPointer<QWidget>(repeat ? nullptr : &receiver);
            found->second.pressedAt = repeat ? 0 : press.timestamp();
        }
        const bool kept = repeat && !repeatWanted(receiver, key);
        if (announcing)
            found->second.announced = Announced { repeat, kept };
        return kept;
    }

    bool keepsRelease(const QKeyEvent& release)
    {
        auto& state = keys();
        const int key = release.key();
        const auto found = state.down.find(key);
        // The release of a press nothing here had acts on nothing.
        if (found == state.down.end())
            return true;
        Held& held = found->second;
        // An accessibility bridge passes a repeat's shortcut override on before its release and press:
        // the release between them is the repeat's.
        if (held.announced && held.announced->repeat)
            return true;
        held.announced.reset();
        if (release.isAutoRepeat())
            return true;
        held.release = std::make_shared<QKeyEvent>(QEvent::KeyRelease, key, release.modifiers(), release.nativeScanCode(),
            release.nativeVirtualKey(), release.nativeModifiers(), release.text(), false, release.count());
        held.release->setTimestamp(release.timestamp());
        const unsigned turn = ++state.releasesKept;
        DispatchQueue::main().asyncAfter(releaseSettles, [key, turn] {
            if (keys().releasesKept == turn)
                cameUp(key);
        });
        return true;
    }

    // Judges `event`, delivered as `type`.
    bool judge(QWidget& receiver, const QKeyEvent& event, QEvent::Type type)
    {
        // Another key's event shows that a release kept back was the key coming up.
        settleAllBut(event.key());
        return type == QEvent::KeyRelease ? keepsRelease(event) : keepsPress(receiver, event, type == QEvent::ShortcutOverride);
    }
}

// Key events also come through the web engine's own objects, built without type information, which the
// sanitizer's check of member calls would take for broken ones.
__attribute__((no_sanitize("vptr"))) bool KeyRepeat::keepsFrom(QObject& receiver, QKeyEvent& event)
{
    auto& state = keys();
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease && event.type() != QEvent::ShortcutOverride)
        return false;
    if (state.handingOn)
        return false;
    const Seen seen = Seen::of(event);
    // The same event again, on its way from the widget to its parents, or handed by a widget to a window
    // of its own (the browser engine's).
    if (state.judged.event && seen.belongsTo(state.judged))
        return state.kept;
    if (receiver.isWindowType()) {
        state.arriving = seen;
        state.judged = {};
        return false;
    }
    if (!receiver.isWidgetType())
        return false;
    // Keys sent straight to a widget in code are not the display's.
    if (!state.arriving.event || !seen.belongsTo(state.arriving))
        return false;
    state.judged = std::exchange(state.arriving, {});
    state.kept = judge(static_cast<QWidget&>(receiver), event, state.judged.type);
    return state.kept;
}

void KeyRepeat::settle()
{
    settleAllBut(std::nullopt);
}

void KeyRepeat::forget()
{
    keys().down.clear();
}

} // namespace tarnwick::platform
