#include "platform/ui/KeyRepeat.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/DisplayKeys.h"
#include "platform/ui/KeyRepeatRate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnwick::platform {

namespace {
    // How long a release that may be a repeat's waits for the press that would make it one. The display
    // sends the two together.
    constexpr double releaseSettles = 0.05;
    // By the display's clock (milliseconds): how much sooner, or later, than the display's repeat delay
    // and rate put it a press of a key still down is taken for a repeat. The display's clock runs on
    // whole milliseconds, and a busy display sends a repeat a little late.
    constexpr long long repeatEarly = 10;
    constexpr long long repeatLate = 100;

    // Which key on the keyboard an event is of: the display's own code for it where it gives one, as a
    // press and its release may carry different key codes (Shift let go in between); else the key code,
    // as keys sent in code carry only that.
    using KeyId = long long;

    KeyId idOf(const QKeyEvent& event)
    {
        return event.nativeScanCode() != 0 ? (KeyId(1) << 32) | event.nativeScanCode() : KeyId(event.key());
    }

    // What was made of a press its shortcut override announced, until its key event comes.
    struct Verdict {
        quint64 at = 0;
        bool repeat = false;
        bool kept = false;
    };

    // What is known of one key.
    struct Key {
        // A press of it came, and no release that was the key coming up.
        bool down = false;
        // A repeat came since its last press.
        bool repeating = false;
        // By the display's clock (0 where the event did not say): its last press or repeat, its last release.
        quint64 lastPressed = 0;
        quint64 lastReleased = 0;
        // Whether its last release said when it was.
        bool releaseTimed = false;
        // The widget its last press went to: the only one its release reaches.
        QPointer<QWidget> receiver;
        // Presses announced by their shortcut overrides whose key events have not come yet, in order (an
        // accessibility bridge passes the key events on late, its copies in the order they came).
        std::deque<Verdict> announced;
        // A release that may be a repeat's, kept back until it is known whether the key came up.
        std::shared_ptr<QKeyEvent> release;
    };

    // What a key event looks like, to know it again as it goes on from the window to a widget and
    // from the widget to its parents.
    struct Seen {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        KeyId id = 0;
        int key = 0;
        quint64 time = 0;
        bool marked = false;

        static Seen of(const QKeyEvent& event)
        {
            return { &event, event.type(), idOf(event), event.key(), event.timestamp(), event.isAutoRepeat() };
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
        std::unordered_map<KeyId, Key> byId;
        // The last key event that came to a window of ours: only those come from the display.
        Seen arriving;
        Seen judged;
        bool kept = false;
        // The key whose press a shortcut override announced last, while no other key event came.
        std::optional<KeyId> announcing;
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

    bool modifier(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    }

    // Key `id` was pressed anew: the display repeats only the key pressed last (but a modifier), so no
    // other key's press repeats it from now on.
    void stopsRepeating(KeyId id)
    {
        for (auto& [other, key] : keys().byId) {
            if (other != id)
                key.lastPressed = 0;
        }
    }

    // The key came up, at `at` (0: the event did not say). Whether it was repeating stays known: a release
    // without its time may yet have been a repeat's.
    void letGo(Key& key, quint64 at)
    {
        key.down = false;
        key.releaseTimed = at != 0;
        if (at != 0)
            key.lastReleased = at;
    }

    // The release kept back of key `id` was the key coming up: it goes to the widget that had the press
    // if that still has the keyboard. Never while another key event is on its way to a widget, which
    // the release may take away.
    void cameUp(KeyId id)
    {
        auto& state = keys();
        const auto found = state.byId.find(id);
        if (found == state.byId.end() || !found->second.release)
            return;
        Key& key = found->second;
        const auto release = std::exchange(key.release, nullptr);
        letGo(key, release->timestamp());
        QWidget* focused = QApplication::focusWidget();
        if (!key.receiver || key.receiver != focused)
            return;
        state.handingOn = true;
        QCoreApplication::sendEvent(focused, release.get());
        state.handingOn = false;
    }

    // Whether `press` of `key` only repeats it. What the display sent tells where it was read
    // (DisplayKeys). Elsewhere: the display repeats a key held down after its repeat delay, then at its
    // rate, marking the repeats or sending each as a release and a press at the same instant; a press at
    // any other time is the key pressed anew, whatever became of its last release (late, lost, or gone to
    // another window). A press without a time (sent in code, or passed on unannounced) is a press anew
    // unless marked.
    bool repeats(const Key& key, const QKeyEvent& press)
    {
        if (press.isAutoRepeat())
            return true;
        if (const auto told = DisplayKeys::repeats(press))
            return *told;
        const quint64 at = press.timestamp();
        if (at == 0)
            return false;
        if (key.release && key.release->timestamp() != 0)
            return at == key.release->timestamp();
        if (!key.down && key.releaseTimed)
            return at == key.lastReleased;
        // Let go at a time not known while it repeated (an accessibility bridge may pass a repeat's release
        // on before the display's press of the repeat comes in), or still down: the display's delay and
        // rate tell. Before it repeated, a press after its release is a press anew.
        if (!key.down && !key.repeating)
            return false;
        if (key.lastPressed == 0 || at < key.lastPressed)
            return false;
        const auto& rate = KeyRepeatRate::ofDisplay();
        const long long expected = static_cast<long long>(key.repeating ? rate.interval : rate.delay);
        const auto since = static_cast<long long>(at - key.lastPressed);
        return since >= expected - repeatEarly && since <= expected + repeatLate;
    }

    // `event` has come to a window, from the display: every release kept back but one this event may
    // be the repeat of (a press of the same key that repeats it) was the key coming up.
    void arrived(const QKeyEvent& event)
    {
        const KeyId id = idOf(event);
        std::vector<KeyId> settled;
        for (const auto& [other, key] : keys().byId) {
            const bool itsRepeat = other == id && event.type() != QEvent::KeyRelease && key.release && repeats(key, event);
            if (key.release && !itsRepeat)
                settled.push_back(other);
        }
        for (const KeyId other : settled)
            cameUp(other);
    }

    // `press` of the key `id` is a press's key event, or its shortcut override (`announcing`).
    bool keepsPress(QWidget& receiver, const QKeyEvent& press, KeyId id, bool announcing)
    {
        auto& state = keys();
        Key& key = state.byId[id];
        if (!announcing && !key.announced.empty() && (press.timestamp() == 0 || press.timestamp() == key.announced.front().at)) {
            // The key event of a press its shortcut override announced: judged then.
            const Verdict verdict = key.announced.front();
            key.announced.pop_front();
            if (!verdict.repeat)
                key.receiver = &receiver;
            key.down = true;
            return verdict.kept;
        }
        const bool repeat = repeats(key, press);
        // A release kept back at this press's instant was its repeat's.
        key.release.reset();
        if (!repeat) {
            key.receiver = &receiver;
            if (!modifier(press.key()))
                stopsRepeating(id);
        }
        key.repeating = repeat;
        key.down = true;
        if (press.timestamp() != 0)
            key.lastPressed = press.timestamp();
        const bool kept = repeat && !repeatWanted(receiver, press.key());
        if (announcing) {
            key.announced.push_back({ press.timestamp(), repeat, kept });
            state.announcing = id;
        }
        return kept;
    }

    // `release` of the key `id` reaches `receiver`, the widget with the keyboard.
    bool keepsRelease(const QWidget& receiver, const QKeyEvent& release, KeyId id)
    {
        auto& state = keys();
        Key& key = state.byId[id];
        // A repeat's release: marked, or before a repeat's press announced but not yet come (as an
        // accessibility bridge passes them on).
        if (release.isAutoRepeat() || (!key.announced.empty() && key.announced.front().repeat))
            return true;
        // The release of a press nothing here had acts on nothing.
        if (!key.down)
            return true;
        // A release may be a repeat's once the display may have started repeating the key; when it does
        // not say when it was, only while repeats come.
        const quint64 at = release.timestamp();
        const bool mayRepeat = key.repeating
            || (at != 0 && key.lastPressed != 0 && at + repeatEarly >= key.lastPressed + KeyRepeatRate::ofDisplay().delay);
        if (!mayRepeat) {
            letGo(key, at);
            return key.receiver != &receiver;
        }
        key.release = std::make_shared<QKeyEvent>(QEvent::KeyRelease, release.key(), release.modifiers(), release.nativeScanCode(),
            release.nativeVirtualKey(), release.nativeModifiers(), release.text(), false, release.count());
        key.release->setTimestamp(at);
        const unsigned turn = ++state.releasesKept;
        DispatchQueue::main().asyncAfter(releaseSettles, [id, turn] {
            if (keys().releasesKept == turn)
                cameUp(id);
        });
        return true;
    }

    // Whether a window is one of our widgets' own, where what the display sends arrives (not one a
    // widget hands its keys on to, as the browser engine's, built without type information: spared the
    // sanitizer's member-call check as the filter is).
    __attribute__((no_sanitize("vptr"))) bool arrivesAt(const QObject& receiver)
    {
        return receiver.isWindowType() && receiver.inherits("QWidgetWindow");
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
    if (arrivesAt(receiver)) {
        state.arriving = seen;
        state.judged = {};
        state.announcing.reset();
        // Before any widget has it: a release handed on now may take widgets away.
        arrived(event);
        return false;
    }
    // The same event again, on its way from the widget to its parents, or handed by a widget to a window
    // of its own (the browser engine's).
    if (state.judged.event && seen.belongsTo(state.judged))
        return state.kept;
    if (!receiver.isWidgetType())
        return false;
    // Keys sent straight to a widget in code are not the display's.
    if (!state.arriving.event || !seen.belongsTo(state.arriving))
        return false;
    state.judged = std::exchange(state.arriving, {});
    auto& widget = static_cast<QWidget&>(receiver);
    const KeyId id = state.judged.id;
    state.kept = state.judged.type == QEvent::KeyRelease ? keepsRelease(widget, event, id)
                                                         : keepsPress(widget, event, id, state.judged.type == QEvent::ShortcutOverride);
    return state.kept;
}

void KeyRepeat::shortcutTook()
{
    auto& state = keys();
    if (const auto id = std::exchange(state.announcing, std::nullopt)) {
        auto& announced = state.byId[*id].announced;
        if (!announced.empty())
            announced.pop_back();
    }
}

void KeyRepeat::settle()
{
    std::vector<KeyId> kept;
    for (const auto& [id, key] : keys().byId) {
        if (key.release)
            kept.push_back(id);
    }
    for (const KeyId id : kept)
        cameUp(id);
}

void KeyRepeat::forget()
{
    keys().byId.clear();
    DisplayKeys::forget();
}

} // namespace tarnwick::platform
