/*
 * Measures and draws styled text with Qt. Both size and draw take one of two routes: a single line
 * in one style goes through a bare text layout or drawText, and anything else through a
 * QTextDocument that document() builds from the runs. Sizes and shortened lines are kept in
 * process-wide maps, under keys that must name everything the result depends on. A new property
 * that changes the layout therefore has to go into the key as well.
 */
#include "platform/ui/TextDrawing.h"

#include "platform/foundation/AmountText.h"
#include "platform/ui/QtConvert.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tarnwick::platform {

namespace {

    // Writes name, size, weight and an italic mark, closed by a semicolon, so that fonts differing
    // in one of them give different keys.
    void appendFont(std::string& key, const Font& font)
    {
        key += font.name() + '/' + AmountText::decimal(font.pointSize()) + '/' + std::to_string(int(font.weight()))
            + (font.isItalic() ? "i" : "") + ';';
    }

    // What the size of a text depends on (colours do not change it; the width only when it wraps).
    std::string sizeKey(const AttributedString& text, const Font& font, TextAlignment alignment, int lines, double width)
    {
        std::string key = text.string() + '\x1f';
        appendFont(key, font);
        // On one line the width is left empty, so a label measured at 100 and at 200 shares one
        // entry; wrapped text gets an entry for each width.
        key += std::to_string(int(alignment)) + '/' + std::to_string(lines) + '/'
            + (lines == 1 ? std::string() : AmountText::decimal(width)) + '\x1f';
        for (const auto& run : text.runs()) {
            key += std::to_string(run.range.location) + '+' + std::to_string(run.range.length) + ':';
            if (run.attributes.font)
                appendFont(key, *run.attributes.font);
        }
        return key;
    }

    // What cutting one line short depends on.
    std::string elisionKey(const std::string& text, const Font& font, double width)
    {
        std::string key = text + '\x1f' + AmountText::decimal(width) + '\x1f';
        appendFont(key, font);
        return key;
    }

    // Laying a text out takes a document, and cutting it short shapes it: the same labels are measured
    // and drawn again on every screen and every checkout, so each result is worked out once per process
    // (a bounded number of them are kept).
    template <class Value, class Make> Value keptOnce(const std::string& key, Make make)
    {
        // The statics belong to one instantiation, and each caller passes its own lambda type, so
        // sizes and shortened texts have separate maps. The lock is held while make runs, so make
        // must not come back to the same map.
        static std::mutex mutex;
        static std::unordered_map<std::string, Value> kept;
        constexpr std::size_t mostKept = 2048;
        std::lock_guard lock(mutex);
        if (const auto found = kept.find(key); found != kept.end())
            return found->second;
        Value value = make();
        // A new entry that finds 2048 kept empties the whole map and starts it again; callers hold
        // copies, so they lose nothing.
        if (kept.size() >= mostKept)
            kept.clear();
        kept.emplace(key, value);
        return value;
    }

} // namespace

TextDrawing::TextDrawing(const AttributedString& text, const Font& font, Color color, TextAlignment alignment, int lines)
    : text_(text)
    , font_(font)
    , color_(color)
    , alignment_(alignment)
    , lines_(lines)
{
}

TextDrawing::~TextDrawing() = default;

std::unique_ptr<QTextDocument> TextDrawing::document(double width) const
{
    auto document = std::make_unique<QTextDocument>();
    // Qt's default margin would add to the measured size.
    document->setDocumentMargin(0);
    document->setDefaultFont(toQt(font_));
    QTextOption option(toQt(alignment_));
    option.setWrapMode(lines_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    // Without a positive width the text keeps its natural width.
    if (lines_ != 1 && width > 0)
        document->setTextWidth(width);
    const QString all = QString::fromStdString(text_.string());
    QTextCursor cursor(document.get());
    for (const auto& run : text_.runs()) {
        QTextCharFormat format;
        format.setFont(toQt(run.attributes.font.value_or(font_)));
        format.setForeground(toQt(run.attributes.foregroundColor.value_or(color_)));
        // Run ranges index the QString, so they count UTF-16 units and not bytes; only text
        // covered by a run is inserted.
        cursor.insertText(all.mid(qsizetype(run.range.location), qsizetype(run.range.length)), format);
    }
    return document;
}

bool TextDrawing::isPlainLine() const
{
    return lines_ == 1 && text_.runs().size() == 1 && !text_.runs().front().attributes.font
        && !text_.runs().front().attributes.foregroundColor;
}

QSizeF TextDrawing::size(double width) const
{
    if (text_.length() == 0)
        return {};
    return keptOnce<QSizeF>(sizeKey(text_, font_, alignment_, lines_, width), [&] {
        if (isPlainLine()) {
            // One line in one style measures the same laid out alone, without a document around it.
            QTextLayout layout(QString::fromStdString(text_.string()), toQt(font_));
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLeadingIncluded(true);
            layout.endLayout();
            // Rounded up so that a view given this size has room: 41.2 by 16.5 becomes 42 by 17.
            return QSizeF(std::ceil(line.naturalTextWidth()), std::ceil(line.height()));
        }
        auto laidOut = document(width);
        return QSizeF(std::ceil(laidOut->idealWidth()), std::ceil(laidOut->size().height()));
    });
}

void TextDrawing::draw(QPainter& painter, const QRectF& rect) const
{
    if (text_.length() == 0 || rect.isEmpty())
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    if (isPlainLine()) {
        // One line in one style: cut short with an ellipsis when it does not fit.
        const QFont font = toQt(font_);
        painter.setFont(font);
        painter.setPen(toQt(color_));
        const QString elided = keptOnce<QString>(elisionKey(text_.string(), font_, rect.width()), [&] {
            return QFontMetricsF(font).elidedText(QString::fromStdString(text_.string()), Qt::ElideRight, rect.width());
        });
        painter.drawText(rect, int(toQt(alignment_) | Qt::AlignVCenter), elided);
    } else {
        auto laidOut = document(rect.width());
        // Set again because document() leaves a one-line text without a width, and alignment needs
        // one.
        laidOut->setTextWidth(rect.width());
        const double height = laidOut->size().height();
        // Text 30 high in a rectangle of 40 starts 5 down; text 60 high starts at the top and the
        // clip cuts its end.
        painter.translate(rect.left(), rect.top() + std::max(0.0, (rect.height() - height) / 2));
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, toQt(color_));
        laidOut->documentLayout()->draw(&painter, context);
    }
    painter.restore();
}

} // namespace tarnwick::platform
