#pragma once

// Lays out and draws the text of labels, buttons and placeholders (internal to the platform layer).
#include "platform/ui/AttributedString.h"
#include "platform/ui/TextAlignment.h"

#include <QRectF>
#include <QSizeF>
#include <memory>

class QPainter;
class QTextDocument;

namespace tarnwick::platform {

class TextDrawing {
public:
    // Text in a font and colour; `lines` 1 keeps it on one line, anything else wraps at the width.
    TextDrawing(const AttributedString& text, const Font& font, Color color, TextAlignment alignment, int lines);
    ~TextDrawing();

    QSizeF size(double width) const;
    // Centred vertically in `rect`, cut short with an ellipsis when one line does not fit.
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    // One line in one font and colour: measured and drawn without a document.
    bool isPlainLine() const;
    std::unique_ptr<QTextDocument> document(double width) const;

    AttributedString text_;
    Font font_;
    Color color_;
    TextAlignment alignment_;
    int lines_;
};

} // namespace tarnwick::platform
