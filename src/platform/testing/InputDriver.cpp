#include "platform/testing/InputDriver.h"

#include "platform/ui/FocusRing.h"
#include "platform/ui/KeyRepeat.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewBacking.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace tarnwick::platform::testing {

namespace {
    constexpr int dragSteps = 8;

    QWindow* windowOf(const View& view)
    {
        QWidget* top = view.widget() ? view.widget()->window() : nullptr;
        return top ? top->windowHandle() : nullptr;
    }

    QPoint inWindow(const View& view, Point at)
    {
        return view.widget()->mapTo(view.widget()->window(), QPointF(at.x, at.y)).toPoint();
    }

    // Keys go to the active window, as on a desktop.
    QWindow* activated(const View& view)
    {
        QWindow* window = windowOf(view);
        if (window && !window->isActive()) {
            view.widget()->window()->activateWindow();
            QCoreApplication::processEvents();
        }
        return window;
    }

    // The key the driver let go last, and since when.
    struct Release {
        int key = 0;
        QElapsedTimer since;
    };

    Release& lastRelease()
    {
        static Release release;
        return release;
    }

    // Key events carry the time in whole milliseconds: a key pressed again within the millisecond it was
    // let go would read as that key held down and repeating. A person never presses that fast.
    void pressing(int key)
    {
        const Release& last = lastRelease();
        constexpr qint64 tick = 1'100'000; // nanoseconds
        if (last.key == key && last.since.isValid() && last.since.nsecsElapsed() < tick)
            std::this_thread::sleep_for(std::chrono::nanoseconds(tick - last.since.nsecsElapsed()));
    }

    void released(int key)
    {
        lastRelease().key = key;
        lastRelease().since.start();
    }

    // The modifiers in the order QTest lets them go.
    constexpr std::pair<Qt::KeyboardModifier, int> modifierKeys[] { { Qt::MetaModifier, Qt::Key_Meta },
        { Qt::AltModifier, Qt::Key_Alt }, { Qt::ControlModifier, Qt::Key_Control }, { Qt::ShiftModifier, Qt::Key_Shift } };

    QString textOf(int qtKey) { return qtKey == Qt::Key_Space ? QStringLiteral(" ") : QString(); }
}

void InputDriver::press(const View& view, Point at)
{
    if (QWindow* window = windowOf(view))
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow(view, at));
}

void InputDriver::moveTo(const View& view, Point at)
{
    if (QWindow* window = windowOf(view))
        QTest::mouseMove(window, inWindow(view, at));
}

void InputDriver::release(const View& view, Point at)
{
    if (QWindow* window = windowOf(view))
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow(view, at));
}

void InputDriver::click(const View& view)
{
    click(view, Point { view.bounds().midX(), view.bounds().midY() });
}

void InputDriver::click(const View& view, Point at)
{
    press(view, at);
    release(view, at);
}

// The points are fixed in the window when the press comes: the view may scroll away under the pointer.
void InputDriver::drag(const View& view, Point from, Point to)
{
    QWindow* window = windowOf(view);
    if (!window)
        return;
    const QPointF start = inWindow(view, from);
    const QPointF end = inWindow(view, to);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start.toPoint());
    for (int step = 1; step <= dragSteps; ++step)
        QTest::mouseMove(window, (start + (end - start) * double(step) / dragSteps).toPoint());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end.toPoint());
}

void InputDriver::key(const View& view, int qtKey, int qtModifiers)
{
    keyDown(view, qtKey, qtModifiers);
    keyUp(view, qtKey, qtModifiers);
}

void InputDriver::keyDown(const View& view, int qtKey, int qtModifiers)
{
    pressing(qtKey);
    if (QWindow* window = activated(view))
        QTest::keyPress(window, Qt::Key(qtKey), Qt::KeyboardModifiers(qtModifiers));
}

void InputDriver::keyUp(const View& view, int qtKey, int qtModifiers)
{
    if (QWindow* window = activated(view)) {
        // As QTest lets keys go, the modifiers after the key, but each release is known at once to be
        // the key coming up: no press follows it.
        auto held = Qt::KeyboardModifiers(qtModifiers);
        qt_handleKeyEvent(window, QEvent::KeyRelease, qtKey, held);
        for (const auto& [modifier, key] : modifierKeys) {
            if (held & modifier) {
                qt_handleKeyEvent(window, QEvent::KeyRelease, key, held);
                held &= ~modifier;
            }
        }
        KeyRepeat::settle();
        QCoreApplication::processEvents();
    }
    released(qtKey);
}

void InputDriver::keyRepeat(const View& view, int qtKey, bool marked)
{
    const auto instant = nextInstant();
    keyEvent(view, qtKey, false, instant, marked);
    if (!shortcutOverride(view, qtKey, instant, marked))
        keyEvent(view, qtKey, true, instant, marked);
    QCoreApplication::processEvents();
}

// As the display's keys go: through the window, where the focused widget may claim the key, and then to
// the shortcuts (Escape). Qt's own test hook does both but drops the display's code for the key; handed
// an object that claims nothing, it only asks the shortcuts.
bool InputDriver::shortcutOverride(const View& view, int qtKey, unsigned long long instant, bool marked, unsigned scanCode)
{
    QWindow* window = activated(view);
    if (!window)
        return false;
    QKeyEvent event(QEvent::ShortcutOverride, qtKey, Qt::NoModifier, scanCode, 0, 0, textOf(qtKey), marked);
    event.setTimestamp(instant);
    QCoreApplication::sendEvent(window, &event);
    if (event.isAccepted())
        return false;
    QObject claimsNothing;
    return qt_sendShortcutOverrideEvent(&claimsNothing, instant, qtKey, Qt::NoModifier, textOf(qtKey), marked);
}

void InputDriver::keyEvent(const View& view, int qtKey, bool press, unsigned long long instant, bool marked, unsigned scanCode)
{
    QWindow* window = activated(view);
    if (!window)
        return;
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier, scanCode, 0, 0, textOf(qtKey), marked);
    event.setTimestamp(instant);
    QCoreApplication::sendEvent(window, &event);
}

// Far from the clock of the key events Qt makes.
unsigned long long InputDriver::nextInstant()
{
    static quint64 instant = quint64(1) << 40;
    return instant += 40;
}

void InputDriver::type(const View& view, const std::string& text)
{
    if (QWindow* window = activated(view)) {
        for (const char character : text) {
            pressing(QTest::asciiToKey(character));
            QTest::keyClick(window, character);
            released(QTest::asciiToKey(character));
        }
    }
    KeyRepeat::settle();
}

void InputDriver::tab(const View& view, int times)
{
    for (int i = 0; i < times; ++i)
        key(view, Qt::Key_Tab);
}

void InputDriver::backtab(const View& view, int times)
{
    for (int i = 0; i < times; ++i)
        key(view, Qt::Key_Backtab, Qt::ShiftModifier);
}

std::shared_ptr<View> InputDriver::focusedView()
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto view = ViewBacking::owner(widget))
            return view;
    }
    return nullptr;
}

bool InputDriver::showsFocusMark(const View& view)
{
    return view.widget() && FocusRing::marked() == view.widget();
}

} // namespace tarnwick::platform::testing
