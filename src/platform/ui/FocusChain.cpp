#include "platform/ui/FocusChain.h"

#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ToastView.h"
#include "platform/ui/ViewBacking.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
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

    bool isEmpty(Rect rect) { return rect.width() <= 0 || rect.height() <= 0; }

    bool meets(Rect a, Rect b)
    {
        return !isEmpty(a) && a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    }

    Rect overlap(Rect a, Rect b)
    {
        const double x = std::max(a.minX(), b.minX());
        const double y = std::max(a.minY(), b.minY());
        return Rect(x, y, std::min(a.maxX(), b.maxX()) - x, std::min(a.maxY(), b.maxY()) - y);
    }

    // The scroll views around `view`, innermost first: a list may lie in a page that scrolls.
    std::vector<ScrollView*> enclosingScrollViews(const View& view)
    {
        std::vector<ScrollView*> found;
        for (View* ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
            if (auto* scrollView = dynamic_cast<ScrollView*>(ancestor))
                found.push_back(scrollView);
        }
        return found;
    }

    // The row `view` is or lies in: the outermost stop around it (a button's row), short of a scroll view.
    View& rowOf(View& view)
    {
        View* row = &view;
        for (View* ancestor = view.superview(); ancestor && !dynamic_cast<ScrollView*>(ancestor); ancestor = ancestor->superview()) {
            if (ancestor->canBecomeFocused())
                row = ancestor;
        }
        return *row;
    }

    // Scrolls `scrollView` a little past `row` (in the direction of travel) so that the rows or tiles
    // beyond it get cells; false when the content ends there.
    bool revealBeyond(ScrollView& scrollView, const View& row, bool forward)
    {
        const Point before = scrollView.contentOffset();
        const Rect at = frameIn(row, scrollView.documentView());
        const double width = scrollView.contentSize().width;
        scrollView.scrollRectToVisible(forward ? Rect(0, at.maxY(), width, 1) : Rect(0, at.minY() - 1, width, 1));
        return scrollView.contentOffset() != before;
    }

    // Leaving a list or a page that scrolls on (from `from` to `next`): scrolls what lies further on in it
    // into view first. Whether anything scrolled.
    bool revealedOnLeaving(View& from, const View& next, bool forward)
    {
        const View& row = rowOf(from);
        for (ScrollView* scrollView : enclosingScrollViews(from)) {
            if (next.isDescendant(scrollView))
                return false;
            if (revealBeyond(*scrollView, row, forward))
                return true;
        }
        return false;
    }

    // Every scroll view around `view` shows its row whole, and the view itself.
    void scrollIntoView(View& view)
    {
        const View& row = rowOf(view);
        for (ScrollView* scrollView : enclosingScrollViews(view)) {
            scrollView->scrollRectToVisible(frameIn(row, scrollView->documentView()));
            scrollView->scrollRectToVisible(frameIn(view, scrollView->documentView()));
        }
    }

    // What a touch at `point` (in `view`'s coordinates) reaches, as View::hitTest finds it, but through
    // toasts: a toast lies over controls for a moment and takes no key from them.
    View* touchedThroughToasts(View& view, Point point)
    {
        if (!shown(view) || !view.bounds().contains(point) || dynamic_cast<ToastView*>(&view))
            return nullptr;
        const auto& subviews = view.subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            const Rect frame = (*it)->frame();
            if (View* touched = touchedThroughToasts(**it, Point { point.x - frame.minX(), point.y - frame.minY() }))
                return touched;
        }
        return &view;
    }

    // Whether a touch in the middle of `shows` (the part of `view` that shows) reaches it: a panel laid
    // over a control takes it out of the Tab order, as it takes it out of reach of the pointer.
    bool reachable(View& scope, View& view, Rect shows)
    {
        for (View* touched = touchedThroughToasts(scope, Point { shows.midX(), shows.midY() }); touched; touched = touched->superview()) {
            if (touched == &view)
                return true;
        }
        return false;
    }

    // The part of `view` that shows inside the scope and the scroll views around it (in the scope's
    // coordinates); nothing when none does, or when something was laid over it.
    std::optional<Rect> partInSight(View& scope, View& view)
    {
        Rect shows = overlap(frameIn(view, scope), scope.bounds());
        for (ScrollView* scrollView : enclosingScrollViews(view)) {
            if (!meets(frameIn(view, *scrollView), scrollView->bounds()))
                return std::nullopt;
            shows = overlap(shows, frameIn(*scrollView, scope));
        }
        if (isEmpty(shows) || !reachable(scope, view, shows))
            return std::nullopt;
        return shows;
    }

    bool inSight(View& scope, View& view) { return partInSight(scope, view).has_value(); }

    // The stop the focus is on: the innermost one holding the focused widget (a button inside a row is
    // on the button; a browser engine focuses a child widget of its own).
    std::ptrdiff_t indexOf(const std::vector<View*>& chain, const QWidget* current)
    {
        for (const QWidget* widget = current; widget; widget = widget->parentWidget()) {
            const auto at = std::find_if(chain.begin(), chain.end(), [widget](const View* view) { return view->widget() == widget; });
            if (at != chain.end())
                return at - chain.begin();
        }
        return -1;
    }

    std::ptrdiff_t step(std::ptrdiff_t index, std::size_t count, bool forward)
    {
        const auto n = std::ptrdiff_t(count);
        return index < 0 ? (forward ? 0 : n - 1) : (index + (forward ? 1 : -1) + n) % n;
    }

    template <class T> T* enclosing(View& view)
    {
        for (View* at = &view; at; at = at->superview()) {
            if (auto* found = dynamic_cast<T*>(at))
                return found;
        }
        return nullptr;
    }

    // The row after (or before) `path` across sections, if any.
    std::optional<IndexPath> neighbour(const TableView& table, IndexPath path, bool down)
    {
        const int direction = down ? 1 : -1;
        int row = path.row + direction;
        for (int section = path.section; section >= 0 && section < table.numberOfSections(); section += direction) {
            if (section != path.section)
                row = down ? 0 : table.numberOfRows(section) - 1;
            if (row >= 0 && row < table.numberOfRows(section))
                return IndexPath::forRow(row, section);
        }
        return std::nullopt;
    }

    // Up or Down from a row, or from a control inside it, to the row above or below; the last row keeps
    // the focus on Down, the first on Up.
    bool moveAlongList(View& view, bool down)
    {
        auto* cell = enclosing<TableViewCell>(view);
        auto* table = cell ? enclosing<TableView>(*cell) : nullptr;
        const auto path = table ? table->indexPath(*cell) : std::nullopt;
        if (!path || !cell->canBecomeFocused())
            return false;
        const auto next = neighbour(*table, *path, down);
        if (!next)
            return true;
        table->scrollRectToVisible(*table->rectForRow(*next));
        if (const auto reached = table->cellForRow(*next)) {
            scrollIntoView(*reached);
            reached->takeKeyboardFocus();
        }
        return true;
    }

    bool plain(const QKeyEvent& event) { return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

    // Down and Alt+Down, the keys that open a combo box's list besides Enter and Space.
    bool opensList(const QKeyEvent& event)
    {
        const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
        return event.key() == Qt::Key_Down && (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier);
    }

    void collectPopups(View& view, std::vector<TableView*>& found)
    {
        if (view.isHidden())
            return;
        if (auto* table = dynamic_cast<TableView*>(&view); table && table->popupOpener())
            found.push_back(table);
        for (const auto& subview : view.subviews())
            collectPopups(*subview, found);
    }

    // The lists open over `scope` as a control's popup.
    std::vector<TableView*> openPopups(View& scope)
    {
        std::vector<TableView*> found;
        collectPopups(scope, found);
        return found;
    }

    // The opener of the popup among `popups` that holds `focused`, if one does.
    std::shared_ptr<View> openerHolding(const std::vector<TableView*>& popups, const QWidget* focused)
    {
        for (const QWidget* widget = focused; widget; widget = widget->parentWidget()) {
            for (TableView* popup : popups) {
                if (popup->widget() == widget)
                    return popup->popupOpener();
            }
        }
        return nullptr;
    }

    void close(const std::vector<TableView*>& popups)
    {
        for (TableView* popup : popups)
            popup->setHidden(true);
    }

    // The frontmost view in `view` (itself included) that shows with an escape control, if any.
    View* frontSheet(View& view)
    {
        if (!shown(view))
            return nullptr;
        const auto& subviews = view.subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            if (View* sheet = frontSheet(**it))
                return sheet;
        }
        return view.escapeControl() ? &view : nullptr;
    }

    // The view of the focused `widget` when keys may act on it: it takes no typed text, and nothing was
    // laid over it (a control something covers keeps Qt's focus, but the keys no longer reach it).
    std::shared_ptr<View> keyTarget(const QWidget& widget)
    {
        if (!widget.hasFocus() || widget.testAttribute(Qt::WA_InputMethodEnabled))
            return nullptr;
        auto view = ViewBacking::owner(&widget);
        auto* window = view ? Window::containing(*view) : nullptr;
        return window && view->canBecomeFocused() && inSight(window->keyboardScope(), *view) ? view : nullptr;
    }

    // The widget Space went down on, until it comes up or the focus leaves.
    QPointer<const QWidget>& spaceHeldOn()
    {
        static QPointer<const QWidget> widget;
        return widget;
    }

    // A control shows itself highlighted; a view a tap recogniser makes a control shows its press.
    void showPressed(const QWidget& widget, bool pressed)
    {
        const auto view = ViewBacking::owner(&widget);
        if (auto* control = dynamic_cast<Control*>(view.get()))
            control->setHighlighted(pressed);
        else if (view)
            for (const auto& recognizer : view->gestureRecognizers())
                recognizer->setPressed(pressed && recognizer->isEnabled());
    }
}

std::vector<View*> FocusChain::stops(View& scope)
{
    // Rows a list has just made for what it scrolled into view place their buttons in their layout pass.
    scope.layoutIfNeeded();
    std::vector<View*> all;
    collect(scope, all);
    // Only what shows inside the scope and is not covered (cells that scrolled away are no stops), placed
    // by the part that shows: a row half scrolled away lines up where it is seen.
    std::vector<std::pair<View*, Rect>> found;
    for (View* view : all) {
        if (const auto part = partInSight(scope, *view))
            found.emplace_back(view, *part);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second.midY() < b.second.midY(); });
    std::vector<View*> ordered;
    for (std::size_t start = 0; start < found.size();) {
        const Rect first = found[start].second;
        std::size_t end = start + 1;
        while (end < found.size() && found[end].second.midY() < first.maxY())
            ++end;
        std::vector<std::pair<View*, Rect>> line(found.begin() + std::ptrdiff_t(start), found.begin() + std::ptrdiff_t(end));
        std::stable_sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.second.minX() < b.second.minX(); });
        for (const auto& [view, part] : line)
            ordered.push_back(view);
        start = end;
    }
    return ordered;
}

bool FocusChain::move(View& scope, const QWidget* current, bool forward)
{
    // Tab closes an open popup first, and leaves one that had the keyboard from where it was opened.
    if (const auto popups = openPopups(scope); !popups.empty()) {
        const auto opener = openerHolding(popups, current);
        close(popups);
        if (opener)
            current = opener->widget();
    }
    auto chain = stops(scope);
    if (chain.empty())
        return false;
    const auto nextAfter = [&](const std::vector<View*>& stops) {
        return stops[std::size_t(step(indexOf(stops, current), stops.size(), forward))];
    };
    View* target = nextAfter(chain);
    const std::ptrdiff_t at = indexOf(chain, current);
    if (at >= 0 && revealedOnLeaving(*chain[std::size_t(at)], *target, forward)) {
        // The row that came into sight shows whole, with its buttons, before the step is taken again:
        // going back, a row's last button comes before the row.
        target = nextAfter(stops(scope));
        scrollIntoView(*target);
        chain = stops(scope);
        if (indexOf(chain, current) >= 0)
            target = nextAfter(chain);
    }
    scrollIntoView(*target);
    target->widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool FocusChain::keyPressed(QWidget& widget, const QKeyEvent& event)
{
    if (opensList(event)) {
        if (const auto view = keyTarget(widget); view && view->accessibilityRole() == AccessibilityRole::comboBox)
            return view->accessibilityActivate();
    }
    if (!plain(event))
        return false;
    const int key = event.key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const auto view = keyTarget(widget);
    if (!view)
        return false;
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        return moveAlongList(*view, key == Qt::Key_Down);
    if (key != Qt::Key_Space)
        return view->accessibilityActivate();
    // As a button on a desktop: pressed while Space is down, acting when it comes up.
    spaceHeldOn() = &widget;
    showPressed(widget, true);
    return true;
}

bool FocusChain::keyReleased(QWidget& widget, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Space || spaceHeldOn() != &widget)
        return false;
    spaceHeldOn() = nullptr;
    showPressed(widget, false);
    if (const auto view = keyTarget(widget))
        view->accessibilityActivate();
    return true;
}

bool FocusChain::closePopups(View& scope)
{
    const auto popups = openPopups(scope);
    if (popups.empty())
        return false;
    // The keyboard goes to the opener before the popup that has it goes away.
    if (const auto opener = openerHolding(popups, QApplication::focusWidget()))
        opener->takeKeyboardFocus();
    close(popups);
    return true;
}

bool FocusChain::closeSheet(View& scope)
{
    View* sheet = frontSheet(scope);
    if (!sheet)
        return false;
    sheet->escapeControl()->accessibilityActivate();
    return true;
}

void FocusChain::focusLost(const QWidget& widget)
{
    if (spaceHeldOn() != &widget)
        return;
    spaceHeldOn() = nullptr;
    showPressed(widget, false);
}

} // namespace tarnwick::platform
