/*
 * Finds views in the key window and acts on them as a touch or the keyboard would. Lookups and
 * taps share one depth-first walk, whose visitor tests a view and may act on it at once; the first
 * visitor to return true ends the walk. Nothing is remembered between calls, so each call searches
 * the screen as it then stands.
 */
#include "ScreenFinder.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ControlEvent.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <functional>

namespace tarnwick::demo {

using platform::View;

namespace {

    // Visits the visible views of the key window, topmost first, until `visit` says stop.
    bool visitVisible(View& view, const std::function<bool(View&)>& visit)
    {
        // A hidden or fully transparent view rules out its whole subtree, whatever its children
        // say about themselves.
        if (view.isHidden() || view.alpha() <= 0)
            return false;
        if (visit(view))
            return true;
        const auto& children = view.subviews();
        // Later siblings lie over earlier ones, hence the reverse order; a parent is still visited
        // before its children. A visitor that taps may change this list, so it must return true,
        // which leaves the loop without using the iterator again.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (visitVisible(**it, visit))
                return true;
        }
        return false;
    }

    bool visitKeyWindow(const std::function<bool(View&)>& visit)
    {
        const auto window = platform::Application::shared().keyWindow();
        return window && visitVisible(*window, visit);
    }

    template <class T> T* ancestor(View& view)
    {
        // The search starts at the parent, so `view` itself is never the answer.
        for (View* up = view.superview(); up; up = up->superview()) {
            if (auto* found = dynamic_cast<T*>(up))
                return found;
        }
        return nullptr;
    }

    // A row or an item that holds `label`: tapped as the customer would.
    bool tapCellOf(View& label)
    {
        // The nearest table cell decides, and collection cells are tried only without one. A cell
        // that has no index path gives false, which lets the caller's search go on.
        if (auto* cell = ancestor<platform::TableViewCell>(label)) {
            auto* table = ancestor<platform::TableView>(*cell);
            const auto path = table ? table->indexPath(*cell) : std::nullopt;
            if (path)
                table->tapRow(*path);
            return path.has_value();
        }
        if (auto* cell = ancestor<platform::CollectionViewCell>(label)) {
            auto* grid = ancestor<platform::CollectionView>(*cell);
            const auto path = grid ? grid->indexPath(*cell) : std::nullopt;
            if (path)
                grid->tapItem(*path);
            return path.has_value();
        }
        return false;
    }

    // Whether a touch at the middle of `view` reaches it: not what a screen presented over it covers.
    bool reachable(View& view)
    {
        auto* window = platform::Window::containing(view);
        if (!window)
            return false;
        const platform::Rect bounds = view.bounds();
        // The hit view may be a part inside `view`, so the climb through its parents lets a touch
        // on a button's inner label count for the button. If something else covers the middle, the
        // climb never meets `view`.
        for (View* touched = window->hitTest(view.convert({ bounds.midX(), bounds.midY() }, window)); touched;
             touched = touched->superview()) {
            if (touched == &view)
                return true;
        }
        return false;
    }

    bool isButtonTitled(View& view, const std::string& text)
    {
        // A disabled or covered button counts as absent, so a search passes over it to another
        // with the same title.
        auto* button = dynamic_cast<platform::Button*>(&view);
        return button && button->isEnabled() && button->currentTitle() == text && reachable(view);
    }

    // Taps `view` when it is a button titled `text`.
    bool pressIfTitled(View& view, const std::string& text)
    {
        if (!isButtonTitled(view, text))
            return false;
        // The cast relies on `isButtonTitled` having just checked the type.
        static_cast<platform::Button&>(view).sendActions(platform::ControlEvent::touchUpInside);
        return true;
    }

    bool isLabelReading(View& view, const std::string& text)
    {
        auto* label = dynamic_cast<platform::Label*>(&view);
        return label && label->text() == text;
    }

    // The topmost visible table with a row `row`, if any.
    platform::TableView* tableWithRow(int row)
    {
        platform::TableView* found = nullptr;
        visitKeyWindow([&](View& view) {
            auto* table = dynamic_cast<platform::TableView*>(&view);
            // Counts section 0 only. A table that is too short is passed over: for row 3, one with
            // 2 rows is skipped and a lower one with 5 is taken.
            if (table && row < table->numberOfRows(0))
                found = table;
            return found != nullptr;
        });
        return found;
    }

    // That table, scrolled so that the row is laid out in view.
    platform::TableView* scrolledToRow(int row)
    {
        auto* table = tableWithRow(row);
        if (table) {
            // Scrolling comes before layout, because `tapInRow` asks for the row's cell straight
            // afterwards.
            table->scrollToRow(platform::IndexPath::forRow(row));
            table->layoutIfNeeded();
        }
        return table;
    }

    bool tapRecognizerOf(View& label)
    {
        if (!label.isUserInteractionEnabled() || label.gestureRecognizers().empty())
            return false;
        // Only the first recognizer fires, without a check of where a touch would land.
        label.gestureRecognizers().front()->recognize();
        return true;
    }

    platform::TextField* fieldWithPlaceholder(const std::string& placeholder)
    {
        platform::TextField* found = nullptr;
        visitKeyWindow([&](View& view) {
            auto* field = dynamic_cast<platform::TextField*>(&view);
            if (field && field->isEnabled() && field->placeholder() == placeholder)
                found = field;
            return found != nullptr;
        });
        return found;
    }

} // namespace

bool ScreenFinder::showsButton(const std::string& text)
{
    return visitKeyWindow([&](View& view) { return isButtonTitled(view, text); });
}

bool ScreenFinder::showsField(const std::string& placeholder) { return fieldWithPlaceholder(placeholder) != nullptr; }

bool ScreenFinder::showsRow(int row) { return tableWithRow(row) != nullptr; }

bool ScreenFinder::tapRow(int row)
{
    auto* table = scrolledToRow(row);
    if (table)
        table->tapRow(platform::IndexPath::forRow(row));
    return table != nullptr;
}

bool ScreenFinder::tapInRow(int row, const std::string& text)
{
    auto* table = scrolledToRow(row);
    const auto cell = table ? table->cellForRow(platform::IndexPath::forRow(row)) : nullptr;
    // Searching from the cell keeps the tap in this row, even when other rows have a button with
    // the same title.
    return cell && visitVisible(*cell, [&](View& view) { return pressIfTitled(view, text); });
}

bool ScreenFinder::shows(const std::string& text)
{
    return visitKeyWindow([&](View& view) { return isButtonTitled(view, text) || isLabelReading(view, text); });
}

bool ScreenFinder::tap(const std::string& text)
{
    return visitKeyWindow([&](View& view) {
        // A matching label that takes no tap does not end the search: a heading that reads "UPI"
        // is passed over and a row "UPI" further on is still tapped.
        return pressIfTitled(view, text) || (isLabelReading(view, text) && (tapCellOf(view) || tapRecognizerOf(view)));
    });
}

bool ScreenFinder::tapField(const std::string& placeholder)
{
    auto* field = fieldWithPlaceholder(placeholder);
    auto* window = field ? platform::Window::containing(*field) : nullptr;
    if (!window)
        return false;
    const platform::Rect bounds = field->bounds();
    View* touched = window->hitTest(field->convert({ bounds.midX(), bounds.midY() }, window));
    // `touched` may be null; the cast then gives null too and the field is asked to start editing.
    // The same happens when the touch lands on the field itself.
    if (auto* control = dynamic_cast<platform::Control*>(touched); control && control != field) {
        control->sendActions(platform::ControlEvent::touchUpInside);
        return true;
    }
    return field->becomeFirstResponder();
}

bool ScreenFinder::typeInto(const std::string& placeholder, const std::string& text)
{
    auto* field = fieldWithPlaceholder(placeholder);
    if (!field || !field->becomeFirstResponder())
        return false;
    // What an earlier attempt typed goes first, so that typing again gives the same text.
    if (!field->text().empty()) {
        // With everything selected, a single backward delete clears the whole text through the
        // input path.
        field->selectAll();
        field->deleteBackward();
    }
    bool tookAll = true;
    for (std::size_t i = 0; i < text.size();) {
        // One character at a time: a lead byte and its continuation bytes.
        std::size_t next = i + 1;
        // UTF-8 continuation bytes have the form 10xxxxxx. For "₹5" (E2 82 B9 35) the first pass
        // stops at `next` = 3 and inserts three bytes; the second inserts "5".
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        // `insertText` stands left of `&&` so that it still runs after a refused character; the
        // other way round, the rest would be skipped.
        tookAll = field->insertText(text.substr(i, next - i)) && tookAll;
        i = next;
    }
    return tookAll;
}

bool ScreenFinder::tapBack()
{
    return visitKeyWindow([](View& view) {
        if (!dynamic_cast<platform::NavigationBar*>(&view))
            return false;
        // The bar itself is looked at first, then its contents. A bar without any recognizer gives
        // false, and the outer walk goes on.
        return visitVisible(view, [](View& item) {
            if (item.gestureRecognizers().empty())
                return false;
            item.gestureRecognizers().front()->recognize();
            return true;
        });
    });
}

std::shared_ptr<platform::WebView> ScreenFinder::webView()
{
    std::shared_ptr<platform::WebView> found;
    visitKeyWindow([&](View& view) {
        if (auto* web = dynamic_cast<platform::WebView*>(&view))
            found = std::static_pointer_cast<platform::WebView>(web->shared_from_this());
        return found != nullptr;
    });
    return found;
}

} // namespace tarnwick::demo
