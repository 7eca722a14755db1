#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace tarnwick::platform {

// One or more lines of text, centred vertically. Setting the text replaces the attributed text and
// setting the attributed text sets the text to its characters. Takes no touches unless told to.
class Label : public View {
public:
    explicit Label(Rect frame = {});

    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text);
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<AttributedString> text);

    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    Color tintColor() const { return tintColor_; }
    void setTintColor(Color color);
    AccessibilityRole defaultAccessibilityRole() const override { return AccessibilityRole::staticText; }
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs; 1 cuts the line short with an ellipsis.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);

    // The size the text needs on one line (or wrapped at `width` when lines may wrap).
    Size sizeThatFits(Size available) const;
    void sizeToFit();

protected:
    // The text it shows.
    std::string defaultAccessibilityLabel() const override;

private:
    // A label that announces itself is heard again whenever it is given words while it shows (the same
    // error after a second Pay included).
    void announceText();

    std::optional<std::string> text_;
    std::optional<AttributedString> attributedText_;
    Color textColor_ = Color::black();
    Color tintColor_ = Color::systemBlue();
    Font font_;
    TextAlignment alignment_ = TextAlignment::natural;
    int numberOfLines_ = 1;
};

} // namespace tarnwick::platform
