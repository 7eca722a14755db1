#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextRange.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::platform {

// Text with a foreground colour and a font over ranges of UTF-16 code units. A later attribute wins where
// ranges overlap; ranges reaching past the end are cut at the end.
class AttributedString {
public:
    struct Attributes {
        std::optional<Color> foregroundColor;
        std::optional<Font> font;
        bool operator==(const Attributes&) const = default;
    };
    struct Run {
        TextRange range;
        Attributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text);

    const std::string& string() const { return text_; }
    // In UTF-16 code units.
    std::size_t length() const { return perUnit_.size(); }

    void addForegroundColor(Color color, TextRange range);
    void addFont(const Font& font, TextRange range);
    Attributes attributes(std::size_t index) const;
    // The text cut into maximal runs of equal attributes, in order, covering the whole text.
    std::vector<Run> runs() const;

    bool operator==(const AttributedString&) const = default;

private:
    template <class Apply> void apply(TextRange range, Apply apply);

    std::string text_;
    std::vector<Attributes> perUnit_;
};

} // namespace tarnwick::platform
