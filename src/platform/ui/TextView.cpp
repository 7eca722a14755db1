/*
 * Shows a multi-line text editor as a view, with a Qt plain-text widget holding the text,
 * selection and caret, so positions count UTF-16 code units. The widget turns typing, Return,
 * plain Backspace and paste into calls on the view, which meet in `replace`: it asks the delegate,
 * changes the document, then reports the change. Keyboard focus and first-responder state are kept
 * in step from both sides, so the focus handlers and the responder methods can call into one
 * another and rely on their early checks to stop.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/BackedWidget.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/TextEditing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace tarnwick::platform {

namespace {
    class TextViewWidget : public BackedWidget<QPlainTextEdit> {
    public:
        TextViewWidget()
        {
            setFrameShape(QFrame::NoFrame);
            // Qt would put dropped text, or an edit from its built-in context menu, straight into
            // the document without passing through `replace`, so both are turned off.
            setAcceptDrops(false);
            viewport()->setAutoFillBackground(false);
            setContextMenuPolicy(Qt::NoContextMenu);
            // Tab moves on to the next control, in the window's order; a click still starts editing.
            setTabChangesFocus(true);
            setFocusPolicy(Qt::ClickFocus);
        }

    protected:
        void paintContent(QPaintEvent* event) override { QPlainTextEdit::paintEvent(event); }
        // The editor is a scroll area, whose content has to be painted on its viewport rather than
        // on the widget itself.
        QWidget* paintTarget() override { return viewport(); }

        // The order of the tests matters: paste and the editing keys are taken before typed text,
        // and what is left reaches Qt only without Control, or as copy or select-all. Other
        // Control combinations, such as undo, do nothing here.
        void keyPressEvent(QKeyEvent* event) override
        {
            auto view = ViewBacking::owner<TextView>(this);
            if (!view || !view->isEditable()) {
                event->ignore();
                return;
            }
            if (event == QKeySequence::Paste)
                view->replace(view->selectedRange(), QGuiApplication::clipboard()->text().toStdString());
            else if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier)
                view->deleteBackward();
            else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                view->insertText("\n");
            else if (const QString typed = TextEditing::typedText(*event); !typed.isEmpty())
                view->insertText(typed.toStdString());
            else if (!(event->modifiers() & Qt::ControlModifier) || event == QKeySequence::Copy || event == QKeySequence::SelectAll)
                QPlainTextEdit::keyPressEvent(event); // moving, selecting and copying change no text
        }

        // Focus gained by a click begins editing, and is given back if the view refuses. Window
        // activation is left out, so returning to the window does not ask the delegate again.
        void focusInEvent(QFocusEvent* event) override
        {
            QPlainTextEdit::focusInEvent(event);
            auto view = ViewBacking::owner<TextView>(this);
            if (view && !view->isFirstResponder() && event->reason() != Qt::ActiveWindowFocusReason
                && !view->becomeFirstResponder())
                clearFocus();
        }

        // Only Tab and Backtab end editing here. Focus lost for another reason, such as switching
        // windows, leaves the view first responder.
        void focusOutEvent(QFocusEvent* event) override
        {
            QPlainTextEdit::focusOutEvent(event);
            auto view = ViewBacking::owner<TextView>(this);
            if (view && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
                view->resignFirstResponder();
        }
    };

    QPlainTextEdit* editor(const TextView& view)
    {
        return static_cast<QPlainTextEdit*>(view.widget());
    }

    // A cursor that selects `range`, cut to the text the view holds now.
    QTextCursor cursorSelecting(const TextView& view, TextRange range)
    {
        // Qt rejects a position beyond the document's end, so the range is cut first. The anchor
        // goes to the start and the caret to the end.
        range = TextEditing::clamp(range, editor(view)->toPlainText().size());
        QTextCursor cursor = editor(view)->textCursor();
        cursor.setPosition(int(range.location));
        cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
        return cursor;
    }
}

TextView::TextView(Rect frame)
    : View(new TextViewWidget, frame)
{
    // The field initialisers only store the defaults; these calls pass them on to the widget.
    setBackgroundColor(Color::white());
    setFont(font_);
    setTextColor(textColor_);
}

std::string TextView::text() const
{
    return editor(*this)->toPlainText().toStdString();
}

void TextView::setText(std::optional<std::string> text)
{
    editor(*this)->setPlainText(QString::fromStdString(text.value_or("")));
}

void TextView::setTextColor(Color color)
{
    textColor_ = color;
    QPalette palette = editor(*this)->palette();
    palette.setColor(QPalette::Text, toQt(color));
    palette.setColor(QPalette::Base, Qt::transparent);
    editor(*this)->setPalette(palette);
}

void TextView::setFont(const Font& font)
{
    font_ = font;
    editor(*this)->setFont(toQt(font));
}

void TextView::setEditable(bool editable)
{
    editable_ = editable;
    editor(*this)->setReadOnly(!editable);
}

TextRange TextView::selectedRange() const
{
    const QTextCursor cursor = editor(*this)->textCursor();
    // Start and end are ordered whichever way the selection was made: anchor 7 and caret 3 give
    // location 3, length 4.
    return TextRange { std::size_t(cursor.selectionStart()), std::size_t(cursor.selectionEnd() - cursor.selectionStart()) };
}

void TextView::setSelectedRange(TextRange range)
{
    editor(*this)->setTextCursor(cursorSelecting(*this, range));
}

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    // Holds the view alive in case a delegate call drops the last other reference to it.
    const auto keep = weak_from_this().lock();
    if (auto watcher = delegate(); watcher && !watcher->textViewShouldBeginEditing(*this))
        return false;
    if (!View::becomeFirstResponder())
        return false;
    // Comes after the base class has accepted, so the focus-in handler finds a first responder and
    // does not begin editing a second time.
    editor(*this)->setFocus(Qt::OtherFocusReason);
    if (auto watcher = delegate())
        watcher->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    const auto keep = weak_from_this().lock();
    // Cleared before the focus and the delegate are touched, so a nested call returns at once and
    // the end of editing is reported once.
    setFirstResponderFlag(false);
    if (editor(*this)->hasFocus())
        editor(*this)->clearFocus();
    if (auto watcher = delegate())
        watcher->textViewDidEndEditing(*this);
    return true;
}

bool TextView::insertText(const std::string& text)
{
    return replace(selectedRange(), text);
}

bool TextView::deleteBackward()
{
    const TextRange range = TextEditing::backwardDeletion(editor(*this)->toPlainText(), selectedRange());
    // An empty range means there is nothing to delete: the result is false and the delegate is not
    // asked.
    return range.length > 0 && replace(range, "");
}

bool TextView::replace(TextRange range, const std::string& replacement)
{
    if (!editable_)
        return false;
    const auto keep = weak_from_this().lock();
    range = TextEditing::clamp(range, editor(*this)->toPlainText().size());
    if (auto watcher = delegate(); watcher && !watcher->shouldChangeTextIn(*this, range, replacement))
        return false;
    // The delegate may have changed the text while answering, so the range is cut again to the
    // current length.
    QTextCursor cursor = cursorSelecting(*this, range);
    cursor.insertText(QString::fromStdString(replacement));
    // The edit was made through a copy of the widget's cursor; setting it back leaves the caret
    // after the inserted text with nothing selected.
    editor(*this)->setTextCursor(cursor);
    if (auto watcher = delegate())
        watcher->textViewDidChange(*this);
    return true;
}

} // namespace tarnwick::platform
