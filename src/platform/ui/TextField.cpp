/*
 * Wraps a QLineEdit so that the edits a person makes are put to a delegate before they reach the
 * text. Key presses, committed input method text and menu actions are caught in the widget and end
 * in applyEdit, which asks the delegate, changes the text, places the cursor and sends
 * editingChanged. Text set from code with setText skips that path. The line edit holds the text
 * and the selection, while the field holds the style, the side views and the editing state, which
 * can end while the widget keeps the keyboard focus.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/AccessibleView.h"
#include "platform/ui/BackedWidget.h"
#include "platform/ui/EditAction.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/TextEditing.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStringView>
#include <algorithm>

namespace tarnwick::platform {

namespace {
    // What each keyboard can type: a keypad only its own keys, every other keyboard anything. A physical
    // keyboard types into a number-pad field only what the pad could; the digits are ASCII, as the
    // screens read them whatever the locale.
    bool keyboardTypes(KeyboardType type, const QString& text)
    {
        // One character outside the list refuses the whole text: "12a" on a number pad types
        // nothing, not 12. An empty text passes.
        const auto only = [&text](QStringView keys) {
            return std::all_of(text.begin(), text.end(), [keys](QChar typed) { return keys.contains(typed); });
        };
        switch (type) {
        case KeyboardType::numberPad:
            return only(u"0123456789");
        case KeyboardType::decimalPad:
            return only(u"0123456789.");
        case KeyboardType::phonePad:
            return only(u"0123456789+*#");
        case KeyboardType::defaultType:
        case KeyboardType::asciiCapable:
        case KeyboardType::numbersAndPunctuation:
        case KeyboardType::url:
        case KeyboardType::emailAddress:
            return true;
        }
        return true;
    }

    // A line edit whose every change of text is routed through the owning field and its delegate.
    class TextFieldWidget : public BackedWidget<QLineEdit> {
    public:
        TextFieldWidget()
        {
            setFrame(false);
            // Text dragged in or out would change the line without asking the delegate.
            setAcceptDrops(false);
            setDragEnabled(false);
            // Tab comes here in the window's order, not Qt's; a click still starts editing.
            setFocusPolicy(Qt::ClickFocus);
            QPalette palette = this->palette();
            // The line edit must not fill its background, or it would paint over the border and
            // white fill that paintContent draws first.
            palette.setColor(QPalette::Base, Qt::transparent);
            setPalette(palette);
        }

    protected:
        void paintContent(QPaintEvent* event) override
        {
            auto field = ViewBacking::owner<TextField>(this);
            if (field && field->borderStyle() != TextBorderStyle::none) {
                QPainter painter(this);
                painter.setRenderHint(QPainter::Antialiasing);
                const double radius = field->borderStyle() == TextBorderStyle::roundedRect ? 5 : 0;
                painter.setPen(QPen(QColor(204, 204, 204), 1));
                painter.setBrush(Qt::white);
                // Half a unit inward puts the 1-wide pen wholly inside the widget: at a width of
                // 100 the edges run at 0.5 and 99.5, where a line at 0 or 100 would be half cut
                // off.
                painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
            }
            QLineEdit::paintEvent(event);
        }

        void keyPressEvent(QKeyEvent* event) override
        {
            // The owner is held for the whole call, so an action or delegate that lets go of the
            // field does not destroy it halfway.
            auto field = ViewBacking::owner<TextField>(this);
            if (!field) {
                event->ignore();
                return;
            }
            event->accept();
            // Shortcuts and keys with a method of their own are matched first. routeOtherKey comes
            // last, as it would take any key.
            if (event == QKeySequence::Paste)
                field->paste();
            else if (event == QKeySequence::Copy)
                field->copy();
            else if (event == QKeySequence::Cut)
                field->cut();
            else if (event == QKeySequence::SelectAll)
                field->selectAll();
            else if (event == QKeySequence::Undo || event == QKeySequence::Redo)
                return; // an undo would bring back text the delegate never saw
            else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                field->returnKeyPressed();
            else if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier)
                field->deleteBackward();
            else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)
                field->deleteForward();
            else if (const QString typed = TextEditing::typedText(*event); !typed.isEmpty())
                field->insertText(typed.toStdString());
            else
                routeOtherKey(*field, event);
        }

        void inputMethodEvent(QInputMethodEvent* event) override
        {
            auto field = ViewBacking::owner<TextField>(this);
            // While text is being composed there is nothing to commit, so the line edit shows it
            // by itself and the delegate is not asked.
            if (!field || event->commitString().isEmpty()) {
                QLineEdit::inputMethodEvent(event);
                return;
            }
            // Read before the line edit handles the event, since that can change the selection and
            // the cursor.
            const TextRange selection = field->selectedRange();
            TextRange range = selection;
            if (event->replacementLength() > 0) {
                // The start is relative to the cursor: with the cursor at 5, a start of -3 and a
                // length of 3 replace 2+3.
                const qsizetype start = cursorPosition() + event->replacementStart();
                range = TextRange { std::size_t(std::max<qsizetype>(0, start)), std::size_t(event->replacementLength()) };
            }
            // This copy carries no commit string, so the line edit updates the composition without
            // inserting the text; replace does that after asking the delegate.
            QInputMethodEvent preeditOnly(event->preeditString(), event->attributes());
            QLineEdit::inputMethodEvent(&preeditOnly);
            // replace does not look at the keyboard type, so it is checked here.
            if (keyboardTypes(field->keyboardType(), event->commitString()))
                field->replace(range, event->commitString().toStdString());
        }

        void contextMenuEvent(QContextMenuEvent* event) override
        {
            auto field = ViewBacking::owner<TextField>(this);
            if (!field)
                return;
            // This menu stands in for the line edit's own, whose entries would edit the text
            // directly. An entry is added only when canPerformAction allows it.
            QMenu menu;
            const std::weak_ptr<TextField> weak = field;
            const auto add = [&](const char* title, const char* action, auto perform) {
                if (!field->canPerformAction(action, this))
                    return;
                QObject::connect(menu.addAction(QString::fromUtf8(title)), &QAction::triggered, &menu, [weak, perform] {
                    if (auto target = weak.lock())
                        perform(*target);
                });
            };
            add("Cut", EditAction::cut, [](TextField& f) { f.cut(); });
            add("Copy", EditAction::copy, [](TextField& f) { f.copy(); });
            add("Paste", EditAction::paste, [](TextField& f) { f.paste(); });
            add("Delete", EditAction::deleteSelection, [](TextField& f) { f.replace(f.selectedRange(), ""); });
            add("Select All", EditAction::selectAll, [](TextField& f) { f.selectAll(); });
            if (!menu.actions().isEmpty())
                menu.exec(event->globalPos());
        }

        // The focus a person moves here (a click, Tab) begins editing; the focus a closed question hands
        // back, or the window's own coming back, leaves the field as it was.
        void focusInEvent(QFocusEvent* event) override
        {
            QLineEdit::focusInEvent(event);
            auto field = ViewBacking::owner<TextField>(this);
            // becomeFirstResponder sets the focus with OtherFocusReason too, so focus given from
            // code does not count as a person's move.
            const bool handedBack = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::OtherFocusReason;
            // When the field refuses to begin editing, the widget gives the focus up again, so no
            // cursor blinks in a field that is not editing.
            if (field && !field->isFirstResponder() && !handedBack && !field->becomeFirstResponder())
                clearFocus();
        }

        // Tabbing away ends the editing, as leaving the field does on a desktop.
        void focusOutEvent(QFocusEvent* event) override
        {
            QLineEdit::focusOutEvent(event);
            auto field = ViewBacking::owner<TextField>(this);
            // Losing the focus to a popup menu or another window has other reasons and leaves the
            // field editing.
            const bool tabbedAway = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
            if (field && tabbedAway)
                field->resignFirstResponder();
        }

        void mouseReleaseEvent(QMouseEvent* event) override
        {
            // The X11 selection paste would bypass the delegate.
            if (event->button() == Qt::MiddleButton)
                return;
            QLineEdit::mouseReleaseEvent(event);
        }

    private:
        // Keys we do not know (word deletion, kill line, ...): let the line edit work out the edit, then
        // undo it and make it again through the delegate.
        void routeOtherKey(TextField& field, QKeyEvent* event)
        {
            const QString before = text();
            const int cursor = cursorPosition();
            // If a key deletes the last word of "one two", the line edit is left with "one ", and
            // the edit put to the delegate is 4+3 with an empty replacement. Keys that only move
            // the cursor leave the text alone and stop at the comparison.
            QLineEdit::keyPressEvent(event);
            const QString after = text();
            if (after == before)
                return;
            setText(before);
            // setText moves the cursor to the end, so it is put back for the delegate to find
            // where it was, and to stay there after a refusal.
            setCursorPosition(cursor);
            const auto edit = TextEditing::difference(before, after);
            field.replace(edit.range, edit.replacement.toStdString());
        }
    };

    TextFieldWidget* lineEdit(const TextField& field)
    {
        // The cast holds because the constructor gives the field a TextFieldWidget.
        return static_cast<TextFieldWidget*>(field.widget());
    }

    bool sideViewShown(TextFieldViewMode mode, bool editing)
    {
        return mode == TextFieldViewMode::always || (mode == TextFieldViewMode::whileEditing && editing)
            || (mode == TextFieldViewMode::unlessEditing && !editing);
    }

    // Hints shape an on-screen keyboard but do not stop a character from a physical one;
    // keyboardTypes does that.
    Qt::InputMethodHints hintsFor(KeyboardType type)
    {
        switch (type) {
        case KeyboardType::numberPad:
            return Qt::ImhDigitsOnly;
        case KeyboardType::decimalPad:
            return Qt::ImhFormattedNumbersOnly;
        case KeyboardType::phonePad:
            return Qt::ImhDialableCharactersOnly;
        case KeyboardType::emailAddress:
            return Qt::ImhEmailCharactersOnly;
        case KeyboardType::url:
            return Qt::ImhUrlCharactersOnly;
        case KeyboardType::asciiCapable:
            return Qt::ImhLatinOnly;
        case KeyboardType::defaultType:
        case KeyboardType::numbersAndPunctuation:
            return Qt::ImhNone;
        }
        return Qt::ImhNone;
    }
}

TextField::TextField(Rect frame)
    : Control(new TextFieldWidget, frame)
{
    setFont(font_);
    setTextColor(textColor_);
}

TextField::~TextField() = default;

std::string TextField::text() const
{
    return lineEdit(*this)->text().toStdString();
}

void TextField::setText(std::optional<std::string> text)
{
    // Asks no delegate and sends no editingChanged, so a delegate can rewrite the text with it
    // while answering an edit. Nothing counts as an empty text.
    lineEdit(*this)->setText(QString::fromStdString(text.value_or("")));
}

std::optional<std::string> TextField::placeholder() const
{
    const QString placeholder = lineEdit(*this)->placeholderText();
    // A placeholder set to an empty string thus reads back as nothing.
    if (placeholder.isEmpty())
        return std::nullopt;
    return placeholder.toStdString();
}

void TextField::setPlaceholder(std::optional<std::string> placeholder)
{
    lineEdit(*this)->setPlaceholderText(QString::fromStdString(placeholder.value_or("")));
    AccessibleView::nameChanged(*this);
}

void TextField::setTextColor(Color color)
{
    textColor_ = color;
    // Changing a copy of the current palette keeps the transparent base that the widget set. The
    // placeholder has a fixed pale colour whatever the text colour is.
    QPalette palette = lineEdit(*this)->palette();
    palette.setColor(QPalette::Text, toQt(color));
    palette.setColor(QPalette::PlaceholderText, QColor(0, 0, 26, 56));
    lineEdit(*this)->setPalette(palette);
}

void TextField::setFont(const Font& font)
{
    font_ = font;
    lineEdit(*this)->setFont(toQt(font));
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    // Qt sets both directions at once, so the vertical centring has to be given again.
    lineEdit(*this)->setAlignment(toQt(alignment) | Qt::AlignVCenter);
}

void TextField::setSecureTextEntry(bool secure)
{
    // canPerformAction reads this flag too and refuses cut and copy while it is set.
    secure_ = secure;
    lineEdit(*this)->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setKeyboardType(KeyboardType type)
{
    keyboardType_ = type;
    lineEdit(*this)->setInputMethodHints(hintsFor(type));
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    borderStyle_ = style;
    // The rounded border brings its own inset, so the text margins change with the style.
    placeSideViews();
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view)
{
    // The old view leaves before the new one is added, and a null view only removes. The same view
    // given again is taken out and put back.
    if (leftView_)
        leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_)
        addSubview(leftView_);
    placeSideViews();
}

void TextField::setLeftViewMode(TextFieldViewMode mode)
{
    leftViewMode_ = mode;
    placeSideViews();
}

void TextField::setRightView(std::shared_ptr<View> view)
{
    if (rightView_)
        rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_)
        addSubview(rightView_);
    placeSideViews();
}

void TextField::setRightViewMode(TextFieldViewMode mode)
{
    rightViewMode_ = mode;
    placeSideViews();
}

void TextField::layoutSubviews()
{
    placeSideViews();
}

// Side views keep their own size, at the edges and centred vertically; the text runs between them.
void TextField::placeSideViews()
{
    // A shown side view replaces the inset and does not add to it. In a field 30 high, a left view
    // of 24 by 20 sits at x 0, y 5 and the text margin is 24; hidden, it leaves only the inset of
    // 5 or 0.
    const double inset = borderStyle_ == TextBorderStyle::roundedRect ? 5 : 0;
    double left = inset;
    double right = inset;
    const bool editing = isEditing();
    if (leftView_) {
        const bool shown = sideViewShown(leftViewMode_, editing);
        leftView_->setHidden(!shown);
        const Rect f = leftView_->frame();
        leftView_->setFrame(Rect(0, (bounds().height() - f.height()) / 2, f.width(), f.height()));
        if (shown)
            left = f.width();
    }
    if (rightView_) {
        const bool shown = sideViewShown(rightViewMode_, editing);
        rightView_->setHidden(!shown);
        const Rect f = rightView_->frame();
        rightView_->setFrame(Rect(bounds().width() - f.width(), (bounds().height() - f.height()) / 2, f.width(), f.height()));
        if (shown)
            right = f.width();
    }
    lineEdit(*this)->setTextMargins(int(std::lround(left)), 0, int(std::lround(right)), 0);
}

TextRange TextField::selectedRange() const
{
    auto* edit = lineEdit(*this);
    // selectionStart gives -1 without a selection, so the cursor is read instead and comes back as
    // an empty range.
    if (edit->hasSelectedText())
        return TextRange { std::size_t(edit->selectionStart()), std::size_t(edit->selectionLength()) };
    return TextRange { std::size_t(edit->cursorPosition()), 0 };
}

void TextField::setSelectedRange(TextRange range)
{
    auto* edit = lineEdit(*this);
    // A range past the end is cut to the text: 10+5 in a text of 8 puts the cursor at 8.
    range = TextEditing::clamp(range, edit->text().size());
    if (range.length == 0)
        edit->setCursorPosition(int(range.location));
    else
        edit->setSelection(int(range.location), int(range.length));
}

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // Holds the field while the delegate and the actions run, since one of them may let go of it.
    const auto keep = weak_from_this().lock();
    // The delegate is asked before any state changes, so a refusal leaves nothing to undo.
    if (auto watcher = delegate(); watcher && !watcher->textFieldShouldBeginEditing(*this))
        return false;
    if (!View::becomeFirstResponder())
        return false;
    lineEdit(*this)->setFocus(Qt::OtherFocusReason);
    // Side views shown only while editing, or only outside it, change over here.
    placeSideViews();
    sendActions(ControlEvent::editingDidBegin);
    // Fetched again, since an action may have changed the delegate.
    if (auto watcher = delegate())
        watcher->textFieldDidBeginEditing(*this);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    const auto keep = weak_from_this().lock();
    // Cleared first, so that the side views and listeners see the editing as over, and a listener
    // that calls this again returns at once. The widget's keyboard focus is left alone, which
    // applyEdit counts on.
    setFirstResponderFlag(false);
    placeSideViews();
    sendActions(ControlEvent::editingDidEnd);
    if (auto watcher = delegate())
        watcher->textFieldDidEndEditing(*this);
    return true;
}

bool TextField::canPerformAction(const std::string& action, const void*) const
{
    auto* edit = lineEdit(*this);
    const bool hasSelection = edit->hasSelectedText();
    const bool hasText = !edit->text().isEmpty();
    // A secure text must not reach the clipboard, so neither action is open to it.
    if (action == EditAction::cut || action == EditAction::copy)
        return hasSelection && !secure_;
    if (action == EditAction::paste)
        return isEnabled() && !QGuiApplication::clipboard()->text().isEmpty();
    if (action == EditAction::select)
        return hasText && !hasSelection;
    if (action == EditAction::selectAll)
        return hasText && edit->selectedText() != edit->text();
    if (action == EditAction::deleteSelection)
        return hasSelection;
    return false;
}

bool TextField::insertText(const std::string& text)
{
    // Text the keyboard could not type is refused before the delegate hears of it.
    return keyboardTypes(keyboardType_, QString::fromStdString(text)) && applyEdit(selectedRange(), text);
}

bool TextField::deleteBackward()
{
    const TextRange range = TextEditing::backwardDeletion(lineEdit(*this)->text(), selectedRange());
    // At the start of the text the range is empty, so the delegate is not asked and the result is
    // false.
    return range.length > 0 && applyEdit(range, "");
}

bool TextField::deleteForward()
{
    const TextRange range = TextEditing::forwardDeletion(lineEdit(*this)->text(), selectedRange());
    return range.length > 0 && applyEdit(range, "");
}

bool TextField::replace(TextRange range, const std::string& replacement)
{
    return applyEdit(range, replacement);
}

void TextField::movePendingEdit(TextRange range)
{
    if (answeringEdit_)
        movedEdit_ = range;
}

void TextField::copy()
{
    if (canPerformAction(EditAction::copy, nullptr))
        QGuiApplication::clipboard()->setText(lineEdit(*this)->selectedText());
}

bool TextField::cut()
{
    if (!canPerformAction(EditAction::cut, nullptr))
        return false;
    // Read before the edit removes it, and put on the clipboard only once the edit went through,
    // so a refused cut leaves the clipboard as it was.
    const QString selected = lineEdit(*this)->selectedText();
    if (!applyEdit(selectedRange(), ""))
        return false;
    QGuiApplication::clipboard()->setText(selected);
    return true;
}

bool TextField::paste()
{
    if (!canPerformAction(EditAction::paste, nullptr))
        return false;
    // Pasted text does not pass through keyboardTypes; the delegate decides about it.
    return applyEdit(selectedRange(), QGuiApplication::clipboard()->text().toStdString());
}

void TextField::selectAll()
{
    if (canPerformAction(EditAction::selectAll, nullptr))
        lineEdit(*this)->selectAll();
}

void TextField::returnKeyPressed()
{
    const auto keep = weak_from_this().lock();
    auto watcher = delegate();
    // A refusal holds back the action. Editing is not ended here; that is left to whoever handles
    // the key.
    if (watcher && !watcher->textFieldShouldReturn(*this))
        return;
    sendActions(ControlEvent::editingDidEndOnExit);
}

// The delegate sees the range in the text as it is; it may rewrite the text, and an accepted edit
// then lands on the rewritten text where the delegate moved it, or else at the same place, cut to fit.
// Typing at the end of the text stays at the end of the rewritten one, so typing on keeps appending.
bool TextField::applyEdit(TextRange range, const std::string& replacement)
{
    const auto keep = weak_from_this().lock();
    auto* edit = lineEdit(*this);
    // A field whose editing ended from code (Enter in it, a Done button) keeps the keyboard; its next
    // edit begins editing again, asking the delegate as a click would.
    if (!isFirstResponder() && edit->hasFocus() && !becomeFirstResponder())
        return false;
    const QString before = edit->text();
    range = TextEditing::clamp(range, before.size());
    // A range left from an earlier edit would move this one.
    movedEdit_.reset();
    answeringEdit_ = true;
    const auto watcher = delegate();
    const bool accepted = !watcher || watcher->shouldChangeCharactersIn(*this, range, replacement);
    answeringEdit_ = false;
    if (!accepted)
        return false;
    const QString inserted = QString::fromStdString(replacement);
    // Read again, since the delegate may have called setText.
    const QString current = edit->text();
    // Typing 5 at the end of "1234" asks about 4+0. If the delegate rewrites the text to "1234 ",
    // the place moves from 4 to 5 and the result is "1234 5"; otherwise the 5 would land before
    // the space.
    if (movedEdit_)
        range = *movedEdit_;
    else if (current != before && range.length == 0 && range.location == std::size_t(before.size()))
        range.location = std::size_t(current.size());
    // Cut again, because the rewritten text may be shorter or the moved range may lie past its
    // end.
    range = TextEditing::clamp(range, current.size());
    edit->setText(TextEditing::apply(current, range, inserted));
    // setText left the cursor at the end, so it is put behind the inserted text, counted in UTF-16
    // units and not in the bytes of the std::string. XY put over 2+1 in "abcd" gives "abXYd" and a
    // cursor at 4.
    edit->setCursorPosition(int(range.location + std::size_t(inserted.size())));
    // Sent last, so that listeners read the final text and cursor; a refused edit sends nothing.
    sendActions(ControlEvent::editingChanged);
    return true;
}

} // namespace tarnwick::platform
