/*
 * Turns a test's gestures into what the controls handle: control events for a tap, key presses
 * sent to a field's widget for text, and touchesBegan on a cell for a row or an item. Text entry,
 * deletion and pasting all go through sendKey, which judges by the field's state whether the key
 * had an effect. Taps on controls and cells first pass touchable, while a recogniser handed over
 * directly is fired without that check.
 */
#include "platform/testing/ControlDriver.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextBoundaryFinder>
#include <QWidget>

namespace tarnwick::platform::testing {

namespace {
    void markForLayout(View& view)
    {
        view.setNeedsLayout();
        for (const auto& subview : view.subviews())
            markForLayout(*subview);
    }
}

bool ControlDriver::touchable(const View& view)
{
    // Each view up to the root is judged alone and alphas are not multiplied: 0.1 inside 0.05
    // still passes, though the product is 0.005.
    for (const View* v = &view; v; v = v->superview()) {
        if (v->isHidden() || !v->isUserInteractionEnabled() || v->alpha() < 0.01)
            return false;
    }
    return true;
}

bool ControlDriver::tap(Control& control)
{
    if (!control.isEnabled() || !touchable(control))
        return false;
    control.sendActions(ControlEvent::touchDown);
    control.sendActions(ControlEvent::touchUpInside);
    return true;
}

void ControlDriver::tap(TapGestureRecognizer& recognizer)
{
    recognizer.recognize();
}

bool ControlDriver::tapRecognizer(View& view)
{
    if (view.gestureRecognizers().empty() || !touchable(view))
        return false;
    const auto recognizer = view.gestureRecognizers().front();
    recognizer->recognize();
    return true;
}

// sendEvent returns only after the key was handled, so comparing text and selection around it
// shows the effect. A key that only moves the caret counts as taken; an edit that the delegate
// refuses, leaving both as they were, does not.
bool ControlDriver::sendKey(TextField& field, int key, int modifiers, const std::string& text)
{
    const std::string before = field.text();
    const TextRange selection = field.selectedRange();
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString::fromStdString(text));
    QCoreApplication::sendEvent(field.widget(), &press);
    return field.text() != before || field.selectedRange() != selection;
}

int ControlDriver::type(TextField& field, const std::string& text)
{
    if (!field.becomeFirstResponder())
        return 0;
    const QString all = QString::fromStdString(text);
    // Graphemes keep a surrogate pair or a letter with its combining accent in one key press. For
    // "a" and an emoji of two UTF-16 units the boundaries are 1 and 3, then -1 ends the loop.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, all);
    int taken = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QString character = all.mid(start, end - start);
        // Qt's codes for letter keys are those of the capitals, so "a" goes as 0x41; a longer
        // character has no single code and travels in the event's text alone.
        const int key = character.size() == 1 ? int(character.at(0).toUpper().unicode()) : int(Qt::Key_unknown);
        taken += sendKey(field, key, Qt::NoModifier, character.toStdString()) ? 1 : 0;
        start = end;
    }
    return taken;
}

int ControlDriver::deleteBackward(TextField& field, int count)
{
    int taken = 0;
    for (int i = 0; i < count; ++i)
        taken += sendKey(field, Qt::Key_Backspace, Qt::NoModifier, "\b") ? 1 : 0;
    return taken;
}

bool ControlDriver::paste(TextField& field, const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    return sendKey(field, Qt::Key_V, Qt::ControlModifier, {});
}

bool ControlDriver::replace(TextField& field, TextRange range, const std::string& text)
{
    // Selected before sendKey takes its snapshot, so the answer tells of the typing and not of
    // this change of selection.
    field.setSelectedRange(range);
    return sendKey(field, Qt::Key_unknown, Qt::NoModifier, text);
}

void ControlDriver::pressReturn(TextField& field)
{
    sendKey(field, Qt::Key_Return, Qt::NoModifier, "\r");
}

int ControlDriver::type(SearchBar& bar, const std::string& text)
{
    return type(bar.searchTextField(), text);
}

void ControlDriver::pressSearch(SearchBar& bar)
{
    pressReturn(bar.searchTextField());
}

bool ControlDriver::selectRow(TableView& table, const IndexPath& path)
{
    const auto rect = table.rectForRow(path);
    if (!rect || !touchable(table))
        return false;
    // Scrolls only when the row has no cell yet, bringing its top edge to the offset; the cell is
    // then asked for again.
    if (!table.cellForRow(path))
        table.setContentOffset(Point { 0, rect->minY() });
    auto cell = table.cellForRow(path);
    if (!cell)
        return false;
    cell->touchesBegan();
    return true;
}

bool ControlDriver::selectItem(CollectionView& collection, const IndexPath& path)
{
    const auto frame = collection.frameForItem(path);
    if (!frame || !touchable(collection))
        return false;
    if (!collection.cellForItem(path))
        collection.setContentOffset(frame->origin);
    auto cell = collection.cellForItem(path);
    if (!cell)
        return false;
    cell->touchesBegan();
    return true;
}

void ControlDriver::layout(View& view)
{
    markForLayout(view);
    view.layoutIfNeeded();
}

} // namespace tarnwick::platform::testing
