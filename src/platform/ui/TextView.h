#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TextRange.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick::platform {

// Several lines of editable text. Typing, deleting and pasting go through the delegate first; text set
// from code does not.
class TextView : public View {
public:
    explicit TextView(Rect frame = {});

    std::string text() const;
    void setText(std::optional<std::string> text);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);

    bool canBecomeFirstResponder() const override { return editable_; }
    // An editable text view is a keyboard stop: Tab enters it and leaves it again.
    bool canBecomeFocused() const override { return editable_; }
    AccessibilityRole defaultAccessibilityRole() const override
    {
        return editable_ ? AccessibilityRole::textField : AccessibilityRole::staticText;
    }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Input as a person makes it (the widget and the test drivers come through here).
    bool insertText(const std::string& text);
    bool deleteBackward();
    bool replace(TextRange range, const std::string& replacement);

private:
    std::weak_ptr<TextViewDelegate> delegate_;
    Color textColor_ = Color::black();
    Font font_ = Font::systemFont(12);
    bool editable_ = true;
};

} // namespace tarnwick::platform
