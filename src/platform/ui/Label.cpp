/*
 * Shows text through a backing widget that keeps no copy of it: each paint looks up the label and
 * reads its current text and style. The setters therefore store a value and ask for a redraw, and
 * the two text setters also announce the words. Measuring builds its TextDrawing from the same
 * values as painting, so both follow the same settings. No setter here changes the frame;
 * sizeToFit does.
 */
#include "platform/ui/Label.h"

#include "platform/ui/AccessibleView.h"
#include "platform/ui/BackedWidget.h"
#include "platform/ui/TextDrawing.h"

#include <QWidget>
#include <cmath>

namespace tarnwick::platform {

namespace {
    class LabelWidget : public BackedWidget<QWidget> {
    protected:
        void paintContent(QPaintEvent*) override
        {
            // The cast gives null while only the View part of the label exists, during
            // construction or destruction.
            auto* label = dynamic_cast<Label*>(ViewBacking::viewOf(this));
            if (!label)
                return;
            QPainter painter(this);
            painter.setRenderHint(QPainter::TextAntialiasing);
            const AttributedString text = label->attributedText().value_or(AttributedString(label->text().value_or("")));
            TextDrawing(text, label->font(), label->textColor(), label->textAlignment(), label->numberOfLines())
                .draw(painter, rect());
        }
    };
}

std::string Label::defaultAccessibilityLabel() const
{
    return attributedText_ ? attributedText_->string() : text_.value_or("");
}

Label::Label(Rect frame)
    : View(new LabelWidget, frame)
{
    setUserInteractionEnabled(false);
}

void Label::setText(std::optional<std::string> text)
{
    text_ = std::move(text);
    // Painting, measuring and the accessibility label prefer the attributed text, so a stale one
    // would hide the new words.
    attributedText_.reset();
    setNeedsDisplay();
    announceText();
}

void Label::setAttributedText(std::optional<AttributedString> text)
{
    attributedText_ = std::move(text);
    // Passing nullopt clears both forms, leaving an empty string to draw.
    text_ = attributedText_ ? std::optional(attributedText_->string()) : std::nullopt;
    setNeedsDisplay();
    announceText();
}

void Label::announceText()
{
    if (accessibilityAnnounces() && !isHidden())
        AccessibleView::wordsGiven(*this);
}

void Label::setTextColor(Color color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTintColor(Color color)
{
    tintColor_ = color;
    setNeedsDisplay();
}

void Label::setFont(const Font& font)
{
    font_ = font;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    numberOfLines_ = lines;
    setNeedsDisplay();
}

Size Label::sizeThatFits(Size available) const
{
    const AttributedString text = attributedText_.value_or(AttributedString(text_.value_or("")));
    const QSizeF size = TextDrawing(text, font_, textColor_, alignment_, numberOfLines_).size(available.width);
    return Size { size.width(), size.height() };
}

void Label::sizeToFit()
{
    // The current width is the one measured against, so it must be set beforehand; the height of 0
    // is not read.
    const Size size = sizeThatFits(Size { frame().width(), 0 });
    setFrame(Rect(frame().minX(), frame().minY(), size.width, size.height));
}

} // namespace tarnwick::platform
