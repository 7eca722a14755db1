/*
 * Turns font names of the mobile system into a weight and slant, and turns the resulting fonts
 * into Qt ones. A name is split at its first dash, the family is checked against a list and the
 * suffix looked up in a table. The name stays with the font for comparison, but toQt does not read
 * it: size, weight and slant alone decide how text looks. prepareTextEngine draws sample text off
 * screen through the same path, so that later text finds the engine ready.
 */
#include "platform/ui/Font.h"

#include "platform/ui/AttributedString.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/TextDrawing.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tarnwick::platform {

namespace {
    constexpr double defaultSize = 17;
    constexpr const char* systemName = ".SystemFont";

    // Families of the mobile system that the screens name; all are drawn with the installed sans-serif.
    constexpr std::array knownFamilies { "Helvetica", "HelveticaNeue", "Arial", "ArialMT", "Avenir", "AvenirNext",
        "Roboto", "Verdana", "GillSans", "Futura", "SFUIText", "SFUIDisplay", ".SFUIText", ".SFUI" };

    struct Style {
        const char* suffix;
        FontWeight weight;
        bool italic;
    };
    // Suffixes are compared whole and by case, so the order of entries does not matter. The empty
    // suffix lets a bare family name such as "Avenir" count as regular.
    constexpr std::array styles {
        Style { "", FontWeight::regular, false },
        Style { "Regular", FontWeight::regular, false },
        Style { "Roman", FontWeight::regular, false },
        Style { "Book", FontWeight::regular, false },
        Style { "Italic", FontWeight::regular, true },
        Style { "Oblique", FontWeight::regular, true },
        Style { "Light", FontWeight::light, false },
        Style { "UltraLight", FontWeight::light, false },
        Style { "Thin", FontWeight::light, false },
        Style { "LightItalic", FontWeight::light, true },
        Style { "Medium", FontWeight::medium, false },
        Style { "MediumItalic", FontWeight::medium, true },
        Style { "DemiBold", FontWeight::semibold, false },
        Style { "Semibold", FontWeight::semibold, false },
        Style { "Bold", FontWeight::bold, false },
        Style { "Heavy", FontWeight::bold, false },
        Style { "Black", FontWeight::bold, false },
        Style { "BoldItalic", FontWeight::bold, true },
        Style { "BoldOblique", FontWeight::bold, true },
    };

    // Gives nothing unless both halves are known. "Avenir-DemiBold" splits into "Avenir" and
    // "DemiBold" and comes out semibold and upright; "Avenir-Wide" has a known family but no such
    // suffix, so it gives nothing.
    std::optional<Style> styleOf(const std::string& name)
    {
        const auto dash = name.find('-');
        // Without a dash the length is npos, which makes substr return the whole name.
        const std::string family = name.substr(0, dash);
        // The case without a dash must be kept apart: npos + 1 wraps to 0, and the whole name
        // would become the suffix.
        const std::string suffix = dash == std::string::npos ? "" : name.substr(dash + 1);
        if (std::find(knownFamilies.begin(), knownFamilies.end(), family) == knownFamilies.end())
            return std::nullopt;
        for (const auto& style : styles) {
            if (suffix == style.suffix)
                return style;
        }
        return std::nullopt;
    }

    QFont::Weight qtWeight(FontWeight weight)
    {
        switch (weight) {
        case FontWeight::light:
            return QFont::Light;
        case FontWeight::regular:
            return QFont::Normal;
        case FontWeight::medium:
            return QFont::Medium;
        case FontWeight::semibold:
            return QFont::DemiBold;
        case FontWeight::bold:
            return QFont::Bold;
        }
        // Reached only by a value outside the enumerators. As the switch has no default label, a
        // compiler can warn when a new weight is not handled.
        return QFont::Normal;
    }
}

Font::Font()
    : Font(systemName, defaultSize, FontWeight::regular, false)
{
}

Font::Font(std::string name, double size, FontWeight weight, bool italic)
    : name_(std::move(name))
    , size_(size)
    , weight_(weight)
    , italic_(italic)
{
}

// Keeps the name as given, so "Arial" and "Arial-Regular" are unequal fonts although they are
// drawn alike. The system font's own name is not among the known families and gives nothing here.
std::optional<Font> Font::named(const std::string& name, double size)
{
    const auto style = styleOf(name);
    if (!style)
        return std::nullopt;
    return Font(name, size, style->weight, style->italic);
}

Font Font::systemFont(double size, FontWeight weight)
{
    return Font(systemName, size, weight, false);
}

Font Font::boldSystemFont(double size)
{
    return systemFont(size, FontWeight::bold);
}

Font Font::withSize(double size) const
{
    return Font(name_, size, weight_, italic_);
}

void Font::prepareTextEngine()
{
    // Tested before the static below, so a call made too early does not use up the single run. The
    // cast also gives null when there is no application at all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    static const bool ready = [] {
        QImage canvas(160, 40, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        const AttributedString sample("Pay Rs. 1,250.50 now");
        // One line and wrapped text take different paths through the engine; both are readied.
        for (const int lines : { 1, 0 }) {
            const TextDrawing text(sample, systemFont(14), Color::black(), TextAlignment::left, lines);
            text.size(canvas.width());
            text.draw(painter, QRectF(canvas.rect()));
        }
        // Each size and weight has a face of its own to find and load: those the checkout's screens use.
        for (const double size : { 12, 14, 16, 17, 18, 24 }) {
            for (const FontWeight weight : { FontWeight::regular, FontWeight::bold }) {
                painter.setFont(toQt(systemFont(size, weight)));
                painter.drawText(canvas.rect(), QString::fromStdString(sample.string()));
            }
        }
        return true;
    }();
    (void)ready;
}

// The pixel size is rounded to a whole number: 16.5 points become 17 pixels. A size that rounds to
// 0 is raised to 1, as Qt accepts only pixel sizes above zero.
QFont toQt(const Font& font)
{
    QFont qfont(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    qfont.setStyleHint(QFont::SansSerif);
    // One point of the mobile system is one device-independent pixel here.
    qfont.setPixelSize(std::max(1, int(std::lround(font.pointSize()))));
    qfont.setWeight(qtWeight(font.weight()));
    qfont.setItalic(font.isItalic());
    return qfont;
}

} // namespace tarnwick::platform
