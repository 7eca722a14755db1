#include "platform/ui/FocusChain.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewBacking.h"
#include "platform/ui/Window.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace tarnwick::platform {

namespace {
    bool shown(const View& view)
    {
        return !view.isHidden() && view.alpha() >= 0.01 && view.isUserInteractionEnabled();
    }

    void collect(View& view, std::vector<View*>& found)
    {
        if (!shown(view))
            return;
        if (view.canBecomeFocused() && view.widget())
            found.push_back(&view);
        for (const auto& subview : view.subviews())
            collect(*subview, found);
    }

    Rect frameIn(const View& view, const View& in)
    {
        const Point origin = view.convert(Point {}, &in);
        return Rect(origin.x, origin.y, view.bounds().width(), view.bounds().height());
    }

    bool meets(Rect a, Rect b)
    {
        return a.width() > 0 && a.height() > 0 && a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY()
            && b.minY() < a.maxY();
    }

    Rect overlap(Rect a, Rect b)
    {
        const double x = std::max(a.minX(), b.minX());
        const double y = std::max(a.minY(), b.minY());
        return Rect(x, y, std::min(a.maxX(), b.maxX()) - x, std::min(a.maxY(), b.maxY()) - y);
    }

    // Whether `widget` is the widget of `view` or inside it (a browser engine focuses a child of its own).
    bool within(const QWidget* widget, const View& view)
    {
        return widget && view.widget() && (widget == view.widget() || view.widget()->isAncestorOf(widget));
    }

    ScrollView* enclosingScrollView(const View& view)
    {
        for (View* ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
            if (auto* scrollView = dynamic_cast<ScrollView*>(ancestor))
                return scrollView;
        }
        return nullptr;
    }

    // Scrolls `scrollView` a little past `current` (in the direction of travel) so that the rows or tiles
    // beyond it get cells; false when the content ends there.
    bool revealBeyond(ScrollView& scrollView, const View& current, bool forward)
    {
        const Point before = scrollView.contentOffset();
        const Rect at = frameIn(current, scrollView.documentView());
        const double width = scrollView.contentSize().width;
        scrollView.scrollRectToVisible(forward ? Rect(0, at.maxY(), width, 1) : Rect(0, at.minY() - 1, width, 1));
        return scrollView.contentOffset() != before;
    }

    // Whether a touch in the middle of what shows of `view` reaches it: a panel laid over a control takes
    // it out of the Tab order, as it takes it out of reach of the pointer.
    bool reachable(View& scope, View& view, const ScrollView* scrollView)
    {
        Rect shows = overlap(frameIn(view, scope), scope.bounds());
        if (scrollView)
            shows = overlap(shows, frameIn(*scrollView, scope));
        for (View* touched = scope.hitTest(Point { shows.midX(), shows.midY() }); touched; touched = touched->superview()) {
            if (touched == &view)
                return true;
        }
        return false;
    }

    bool inSight(View& scope, View& view)
    {
        const auto* scrollView = enclosingScrollView(view);
        const bool clipped = scrollView && !meets(frameIn(view, *scrollView), scrollView->bounds());
        return !clipped && meets(frameIn(view, scope), scope.bounds()) && reachable(scope, view, scrollView);
    }

    std::ptrdiff_t indexOf(const std::vector<View*>& chain, const QWidget* current)
    {
        const auto at = std::find_if(chain.begin(), chain.end(), [current](const View* view) { return within(current, *view); });
        return at == chain.end() ? -1 : at - chain.begin();
    }
}

std::vector<View*> FocusChain::stops(View& scope)
{
    std::vector<View*> found;
    collect(scope, found);
    // Only what shows inside the scope and is not covered: cells that scrolled away are not stops.
    std::erase_if(found, [&](View* view) { return !inSight(scope, *view); });
    std::stable_sort(found.begin(), found.end(),
        [&](const View* a, const View* b) { return frameIn(*a, scope).midY() < frameIn(*b, scope).midY(); });
    std::vector<View*> ordered;
    for (std::size_t start = 0; start < found.size();) {
        const Rect first = frameIn(*found[start], scope);
        std::size_t end = start + 1;
        while (end < found.size() && frameIn(*found[end], scope).midY() < first.maxY())
            ++end;
        std::vector<View*> line(found.begin() + std::ptrdiff_t(start), found.begin() + std::ptrdiff_t(end));
        std::stable_sort(line.begin(), line.end(),
            [&](const View* a, const View* b) { return frameIn(*a, scope).minX() < frameIn(*b, scope).minX(); });
        ordered.insert(ordered.end(), line.begin(), line.end());
        start = end;
    }
    return ordered;
}

bool FocusChain::move(View& scope, const QWidget* current, bool forward)
{
    auto chain = stops(scope);
    if (chain.empty())
        return false;
    const auto step = [forward](std::ptrdiff_t index, std::size_t count) {
        const auto n = std::ptrdiff_t(count);
        return index < 0 ? (forward ? 0 : n - 1) : (index + (forward ? 1 : -1) + n) % n;
    };
    std::ptrdiff_t at = indexOf(chain, current);
    std::ptrdiff_t next = step(at, chain.size());
    // Leaving a list that scrolls on: its rows further on come first.
    if (at >= 0) {
        View* from = chain[std::size_t(at)];
        auto* scrollView = enclosingScrollView(*from);
        const bool leaves = scrollView && enclosingScrollView(*chain[std::size_t(next)]) != scrollView;
        if (leaves && revealBeyond(*scrollView, *from, forward)) {
            chain = stops(scope);
            at = indexOf(chain, current);
            next = step(at, chain.size());
        }
    }
    View* target = chain[std::size_t(next)];
    if (auto* scrollView = enclosingScrollView(*target))
        scrollView->scrollRectToVisible(frameIn(*target, scrollView->documentView()));
    target->widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool FocusChain::activate(QWidget& widget, const QKeyEvent& event)
{
    const bool activationKey = event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!activationKey || !plain || !widget.hasFocus() || widget.testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    auto view = ViewBacking::owner(&widget);
    auto* window = view ? Window::containing(*view) : nullptr;
    // A control something was laid over keeps Qt's focus, but the keys no longer reach it.
    return window && view->canBecomeFocused() && inSight(window->keyboardScope(), *view) && view->accessibilityActivate();
}

} // namespace tarnwick::platform
