/*
 * Checks how fonts are looked up by name, how attributes split a text into runs, and how labels
 * measure and draw. The measuring and drawing tests compare one result with another, or with what
 * Qt itself paints, because exact sizes depend on the installed fonts. Several of them repeat a
 * text with one input changed, so that a size or a cut line kept from an earlier call would show
 * up where it does not belong.
 */
#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/TextDrawing.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <functional>

#include <gtest/gtest.h>

using namespace tarnwick::platform;

namespace {

TEST(Font, NamesOfTheMobileSystemMapToAWeight)
{
    struct Case {
        const char* name;
        // No value means that the lookup itself has to fail, for an unknown family as well as for
        // an unknown style of a known one.
        std::optional<FontWeight> weight;
        bool italic;
    };
    const std::vector<Case> cases {
        { "HelveticaNeue-Medium", FontWeight::medium, false },
        { "HelveticaNeue", FontWeight::regular, false },
        { "Helvetica-Bold", FontWeight::bold, false },
        { "Helvetica", FontWeight::regular, false },
        { "HelveticaNeue-LightItalic", FontWeight::light, true },
        { "Avenir-Heavy", FontWeight::bold, false },
        { "NoSuchFont", std::nullopt, false },
        { "Helvetica-Wobbly", std::nullopt, false },
    };
    for (const auto& c : cases) {
        const auto font = Font::named(c.name, 18);
        // A mismatch ends the test here, so past the check below both the font and the expected
        // weight hold a value and may be dereferenced.
        ASSERT_EQ(font.has_value(), c.weight.has_value()) << c.name;
        if (!font)
            continue;
        EXPECT_EQ(font->weight(), *c.weight) << c.name;
        EXPECT_EQ(font->isItalic(), c.italic) << c.name;
        EXPECT_EQ(font->pointSize(), 18);
    }
    EXPECT_EQ(Font::boldSystemFont(14).weight(), FontWeight::bold);
    EXPECT_EQ(Font().pointSize(), 17) << "the default font";
    // The size asked for is lost with the failed lookup: the fallback is the default font at 17,
    // not at 14.
    EXPECT_EQ(Font::named("NoSuchFont", 14).value_or(Font()), Font());
}

TEST(AttributedString, RunsOverUtf16RangesWithTheLaterAttributeWinning)
{
    // "₹" is one UTF-16 unit, the emoji two.
    AttributedString text("\u20B911.8 \xF0\x9F\x98\x80 fee");
    ASSERT_EQ(text.length(), 12u);
    text.addForegroundColor(Color::red(), TextRange { 0, 5 });
    text.addFont(Font::boldSystemFont(14), TextRange { 0, 5 });
    // The range runs past the end and is cut to the 9 units from 3 to 12. It overlaps the red in
    // 3..5 and changes only the colour there, so the bold font stays.
    text.addForegroundColor(Color::grayColor(), TextRange { 3, 100 });

    using Run = AttributedString::Run;
    // Runs break wherever an attribute changes, at 3 for the colour and at 5 for the font, and
    // together they cover all 12 units.
    const std::vector<Run> expected {
        { TextRange { 0, 3 }, { Color::red(), Font::boldSystemFont(14) } },
        { TextRange { 3, 2 }, { Color::grayColor(), Font::boldSystemFont(14) } },
        { TextRange { 5, 7 }, { Color::grayColor(), std::nullopt } },
    };
    EXPECT_EQ(text.runs(), expected);

    text.addForegroundColor(Color::blue(), TextRange { std::size_t(-1), 0 }); // not found: nothing
    EXPECT_EQ(text.runs(), expected);
}

TEST(Label, TextMayBeAbsentAndAttributedTextReplacesIt)
{
    auto label = std::make_shared<Label>(Rect(0, 0, 300, 40));
    EXPECT_EQ(label->text(), std::nullopt);
    EXPECT_FALSE(label->isUserInteractionEnabled());
    AttributedString styled("SAVE10 applied (Flat)");
    styled.addForegroundColor(Color::red(), TextRange { 0, 14 });
    label->setAttributedText(styled);
    // The plain text is read from the styled one; clearing the text below drops the styling with
    // it.
    EXPECT_EQ(label->text(), "SAVE10 applied (Flat)");
    label->setText(std::nullopt);
    EXPECT_EQ(label->attributedText(), std::nullopt);
    label->setText("00:00");
    const Size size = label->sizeThatFits({ 300, 0 });
    // Loose bounds, since the width depends on the font in use; they do show that the text is
    // measured and not the 300 on offer.
    EXPECT_GT(size.width, 20);
    EXPECT_LT(size.width, 80);
}

// Sizes are kept once measured: whatever changes how a text lays out gives it its own size.
TEST(Label, SizesKeptOnceMeasuredFollowWhatTheTextLaysOutBy)
{
    const std::string words = "Pay securely with your saved card today";
    // Each call builds a new label, so a size can pass from one call to another only if it is kept
    // outside the label. The height of 0 sets no limit.
    const auto measured = [&](const Font& font, int lines, double width, std::optional<AttributedString> styled = {}) {
        auto label = std::make_shared<Label>(Rect(0, 0, width, 40));
        label->setFont(font);
        label->setNumberOfLines(lines);
        if (styled)
            label->setAttributedText(*styled);
        else
            label->setText(words);
        return label->sizeThatFits({ width, 0 });
    };
    const Size plain = measured(Font::systemFont(14), 1, 300);
    EXPECT_EQ(measured(Font::systemFont(14), 1, 300), plain);
    EXPECT_EQ(measured(Font::systemFont(14), 1, 120), plain) << "one line is as wide whatever the room";
    EXPECT_GT(measured(Font::systemFont(20), 1, 300).width, plain.width);
    EXPECT_GT(measured(Font::boldSystemFont(14), 1, 300).width, plain.width);

    const Size wide = measured(Font::systemFont(14), 0, 1000);
    // With 0 as the number of lines the text may wrap as often as it needs: at 120 it grows
    // taller, and its widest line is narrower than the text at 1000.
    const Size narrow = measured(Font::systemFont(14), 0, 120);
    EXPECT_GT(narrow.height, wide.height) << "wrapped at a narrower width";
    EXPECT_LT(narrow.width, wide.width);

    AttributedString styled(words);
    // Only "Pay" gets the larger font, which wins over the label's own 14 and is enough to make
    // the whole line wider and taller.
    styled.addFont(Font::systemFont(30), TextRange { 0, 3 });
    const Size larger = measured(Font::systemFont(14), 1, 300, styled);
    EXPECT_GT(larger.width, plain.width);
    EXPECT_GT(larger.height, plain.height);
}

// A line in one style is measured without a document: it must come out as the same text set in runs
// (which a document lays out), spaces at its ends and line breaks included.
TEST(Label, ALineInOneStyleMeasuresAsTheSameTextInRuns)
{
    const std::vector<std::string> texts { "Saved Cards", "Paytm & Wallets", "\u20B9" "8.98(Convenience fee)", " lead",
        "trail ", "A  B", "WWWW iiii", "two\nlines", "one\rtwo", "one\u2028two", "one\u2029two" };
    for (const Font& font : { Font::systemFont(12), Font::systemFont(17), Font::boldSystemFont(24) }) {
        for (const auto& text : texts) {
            AttributedString inRuns(text);
            // Black is also the colour passed to TextDrawing, so the run changes nothing visible
            // and only makes the text count as set in runs.
            inRuns.addForegroundColor(Color::black(), TextRange { 0, inRuns.length() });
            const QSizeF plain = TextDrawing(AttributedString(text), font, Color::black(), TextAlignment::center, 1).size(300);
            EXPECT_EQ(plain, TextDrawing(inRuns, font, Color::black(), TextAlignment::center, 1).size(300))
                << text << " at " << font.pointSize();
        }
    }
}

// A line cut short is kept once cut: each width and font gets the cut that fits it.
TEST(Label, LinesCutShortFollowTheirWidthAndFont)
{
    const AttributedString words("Pay securely with your saved card today");
    const auto drawn = [](const std::function<void(QPainter&)>& paint) {
        QImage image(320, 30, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels; without the fill, two equal drawings could still
        // compare as different.
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter);
        return image;
    };
    // Three widths in one font, then the last width again in bold: a kept cut looked up without
    // its width or its font would give the wrong picture.
    for (const auto& [font, width] : std::vector<std::pair<Font, double>> {
             { Font::systemFont(14), 300 }, { Font::systemFont(14), 120 }, { Font::systemFont(14), 80 },
             { Font::boldSystemFont(14), 80 } }) {
        const QRectF room(0, 0, width, 30);
        const QImage ours = drawn([&](QPainter& painter) {
            TextDrawing(words, font, Color::black(), TextAlignment::left, 1).draw(painter, room);
        });
        // The reference is cut by Qt at the same width, and drawn left-aligned and vertically
        // centred in the same room, so the images have to match pixel for pixel.
        const QImage expected = drawn([&](QPainter& painter) {
            painter.setFont(toQt(font));
            painter.setPen(Qt::black);
            const QString cut = QFontMetricsF(toQt(font)).elidedText(QString::fromStdString(words.string()), Qt::ElideRight, width);
            painter.drawText(room, int(Qt::AlignLeft | Qt::AlignVCenter), cut);
        });
        EXPECT_EQ(ours, expected) << width << (font.weight() == FontWeight::bold ? " bold" : "");
    }
}

} // namespace
