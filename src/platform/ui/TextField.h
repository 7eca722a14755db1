#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextRange.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick::platform {

enum class TextFieldViewMode { never, whileEditing, unlessEditing, always };
enum class TextBorderStyle { none, line, roundedRect };

// One line of editable text. Every edit a person makes (typing, deleting, pasting, cutting, input
// methods) goes through the delegate's `shouldChangeCharactersIn` first; text set from code does not.
// A field whose editing ends from code (its delegate resigning it on Enter) keeps the keyboard focus, and
// the next edit there begins editing again.
class TextField : public Control {
public:
    explicit TextField(Rect frame = {});
    ~TextField() override;

    // Absent text reads as empty.
    std::string text() const;
    void setText(std::optional<std::string> text);
    std::optional<std::string> placeholder() const;
    void setPlaceholder(std::optional<std::string> placeholder);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    // A keypad's field takes typed text (keys, input methods) only when the keypad could type it: a
    // number pad digits, a decimal pad digits and ".", a phone pad digits, "+", "*" and "#". Pasted text
    // goes to the delegate as it is.
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    // Views at the edges, shown as their mode says; the text keeps clear of them.
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);
    // Shown above the keyboard while editing (kept for the screens; a desktop has no on-screen keyboard).
    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }

    // In UTF-16 code units.
    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);
    bool isEditing() const { return isFirstResponder(); }

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Whether the edit menu and its key commands offer `action` (an EditAction name) now. The field's
    // own answer: cut and copy with a selection (not for secure entry), paste with text on the clipboard,
    // select and select-all with text, delete with a selection.
    virtual bool canPerformAction(const std::string& action, const void* sender) const;

    // Input as a person makes it; the widget's key, input-method and menu handling and the test drivers
    // come through here. Each edit asks the delegate first and is dropped when it refuses. Typed text the
    // field's keyboard could not type never reaches the delegate.
    bool insertText(const std::string& text);
    bool deleteBackward();
    bool deleteForward();
    bool replace(TextRange range, const std::string& replacement);
    // For the delegate that rewrites the text while it answers `shouldChangeCharactersIn`: where in the
    // rewritten text the pending edit lands (by default where it was, cut to fit). Outside that answer
    // it does nothing.
    void movePendingEdit(TextRange range);
    void copy();
    bool cut();
    bool paste();
    void selectAll();
    // The return key: asks the delegate, then sends editing-did-end-on-exit.
    void returnKeyPressed();

    void layoutSubviews() override;
    AccessibilityRole defaultAccessibilityRole() const override { return AccessibilityRole::textField; }

protected:
    // The placeholder.
    std::string defaultAccessibilityLabel() const override { return placeholder().value_or(""); }

private:
    void placeSideViews();
    bool applyEdit(TextRange range, const std::string& replacement);

    std::weak_ptr<TextFieldDelegate> delegate_;
    Color textColor_ = Color::black();
    Font font_;
    TextAlignment alignment_ = TextAlignment::natural;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::defaultType;
    TextBorderStyle borderStyle_ = TextBorderStyle::none;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::never;
    std::shared_ptr<View> inputAccessoryView_;
    // While the delegate answers for an edit, and where it moved the edit.
    bool answeringEdit_ = false;
    std::optional<TextRange> movedEdit_;
};

} // namespace tarnwick::platform
