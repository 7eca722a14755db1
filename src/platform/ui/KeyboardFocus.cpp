#include "platform/ui/KeyboardFocus.h"

#include "platform/ui/FocusChain.h"
#include "platform/ui/DisplayKeys.h"
#include "platform/ui/KeyRepeat.h"
#include "platform/ui/ViewBacking.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QApplicationStateChangeEvent>
#include <QKeyEvent>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick::platform {

namespace {
    // The view whose widget is `widget` or holds it (a browser engine focuses a widget of its own).
    std::shared_ptr<View> owningView(const QWidget* widget)
    {
        for (; widget; widget = widget->parentWidget()) {
            if (ViewBacking::backs(widget))
                return ViewBacking::owner(widget);
        }
        return nullptr;
    }

    // The widget of the window `view` is in that has the focus, or gets it when the window is activated.
    QWidget* focusIn(const View& view)
    {
        return view.widget() ? view.widget()->window()->focusWidget() : nullptr;
    }

    bool inside(const View& view, const View& scope)
    {
        return &view == &scope || view.isDescendant(&scope);
    }

    // The topmost screen of the window that `view` is in, when `view` lies under it; otherwise nothing.
    View* coveringScope(const View& view)
    {
        auto* window = Window::containing(view);
        if (!window || &view == window)
            return nullptr;
        View& scope = window->keyboardScope();
        return &scope == window || inside(view, scope) ? nullptr : &scope;
    }

    // Where `view` lies in its window.
    QRect placeInWindow(const View& view)
    {
        const QWidget* widget = view.widget();
        return widget ? QRect(widget->mapTo(widget->window(), QPoint()), widget->size()) : QRect();
    }

    // The controls panels laid over them took the keyboard from, to give it back when the panel goes.
    struct Covered {
        std::weak_ptr<View> panel;
        std::weak_ptr<View> control;
    };

    std::vector<Covered>& coveredControls()
    {
        static std::vector<Covered> list;
        return list;
    }

    // Forgets what `panel` covered (and anything whose panel or control is gone); what it was, if any.
    std::shared_ptr<View> forgetCovered(const View& panel)
    {
        std::shared_ptr<View> control;
        auto& list = coveredControls();
        list.erase(std::remove_if(list.begin(), list.end(),
                       [&](const Covered& entry) {
                           const auto covering = entry.panel.lock();
                           if (covering.get() == &panel)
                               control = entry.control.lock();
                           return !covering || covering.get() == &panel || entry.control.expired();
                       }),
            list.end());
        return control;
    }

    bool isKeyboardEvent(QEvent::Type type)
    {
        return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride
            || type == QEvent::InputMethod;
    }

    // Tab and Shift+Tab as Qt's widgets read them: forward, backward, or neither.
    std::optional<bool> tabDirection(const QKeyEvent& key)
    {
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return std::nullopt;
        if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier)))
            return false;
        if (key.key() == Qt::Key_Tab)
            return true;
        return std::nullopt;
    }

    // Sees every key before the widget it is meant for. A key held down acts once, on its first press
    // (KeyRepeat). A widget under the topmost screen (one that kept or took the focus while a question
    // came up: a browser page, a field a screen focused from code) gets none; Tab and Shift+Tab go into
    // the topmost screen instead.
    class KeyGuard : public QObject {
    public:
        using QObject::QObject;

    protected:
        // As the application's filter it also sees the web engine's own objects, built without type
        // information, which the sanitizer's check of member calls would take for broken ones.
        __attribute__((no_sanitize("vptr"))) bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::ApplicationStateChange
                && static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
                KeyRepeat::forget();
            if (event->type() == QEvent::Shortcut)
                KeyRepeat::shortcutTook();
            if (!isKeyboardEvent(event->type()))
                return false;
            if (event->type() != QEvent::InputMethod && KeyRepeat::keepsFrom(*watched, *static_cast<QKeyEvent*>(event))) {
                // Claimed as a shortcut override too, so that no shortcut (Escape) runs.
                event->accept();
                return true;
            }
            if (!watched->isWidgetType())
                return false;
            const auto view = owningView(static_cast<QWidget*>(watched));
            View* scope = view ? coveringScope(*view) : nullptr;
            if (!scope)
                return false;
            if (event->type() == QEvent::ShortcutOverride) {
                // Not claimed, so that the window's own shortcut (Escape) answers the question.
                event->ignore();
                return true;
            }
            if (event->type() == QEvent::KeyPress) {
                if (const auto forward = tabDirection(*static_cast<QKeyEvent*>(event)))
                    FocusChain::move(*scope, nullptr, *forward);
            }
            event->accept();
            return true;
        }
    };
}

void KeyboardFocus::guard()
{
    static QPointer<KeyGuard> installed;
    if (installed || !qApp)
        return;
    installed = new KeyGuard(qApp);
    qApp->installEventFilter(installed);
    DisplayKeys::listen();
}

std::shared_ptr<View> KeyboardFocus::holder(const View& scope)
{
    auto view = owningView(focusIn(scope));
    return view && inside(*view, scope) ? view : nullptr;
}

void KeyboardFocus::give(View& scope, const std::shared_ptr<View>& preferred)
{
    auto* window = Window::containing(scope);
    if (!window || !inside(scope, window->keyboardScope()))
        return;
    const auto stops = FocusChain::stops(scope);
    const bool kept = preferred && std::find(stops.begin(), stops.end(), preferred.get()) != stops.end();
    if (View* target = kept ? preferred.get() : (stops.empty() ? nullptr : stops.front())) {
        // Not as Tab would: a browser page keeps the element it had focused, and a field its editing.
        target->widget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // With no stop the keyboard rests on the screen itself, shown, rather than on nothing: a widget that
    // gives it up is told to assistive technologies as focused once more, and the control left with it
    // may lie under this screen.
    if (QWidget* own = scope.widget(); own && own->isVisible()) {
        own->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* focused = focusIn(scope);
    if (const auto held = owningView(focused); held && !inside(*held, scope))
        focused->clearFocus();
}

bool KeyboardFocus::waitsForStop(Window& window)
{
    const auto held = holder(window);
    return !held || held.get() == &window.keyboardScope();
}

void KeyboardFocus::laidOver(View& panel)
{
    auto* window = Window::containing(panel);
    if (!window || panel.isHidden())
        return;
    View& scope = window->keyboardScope();
    const auto held = holder(scope);
    // Finding the stops lays the screen out, which may bring further views into view.
    static bool looking = false;
    if (looking || !held || inside(*held, panel) || !inside(panel, scope)
        || !placeInWindow(panel).intersects(placeInWindow(*held)))
        return;
    looking = true;
    const auto stops = FocusChain::stops(scope);
    looking = false;
    const bool covered = std::find(stops.begin(), stops.end(), held.get()) == stops.end();
    if (!covered || FocusChain::stops(panel).empty())
        return;
    forgetCovered(panel);
    coveredControls().push_back({ panel.weak_from_this(), held });
    give(panel, nullptr);
}

void KeyboardFocus::panelHidden(View& panel, bool heldKeyboard)
{
    const auto control = forgetCovered(panel);
    auto* window = control ? Window::containing(*control) : heldKeyboard ? Window::containing(panel) : nullptr;
    if (window && !holder(window->keyboardScope()))
        give(window->keyboardScope(), control);
}

} // namespace tarnwick::platform
