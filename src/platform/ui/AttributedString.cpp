/*
 * Stores one attribute record per UTF-16 unit beside the text, so overlapping ranges need no
 * splitting: a later write simply replaces the earlier one unit by unit. Runs are not stored; they
 * are merged from equal neighbours when asked for.
 */
#include "platform/ui/AttributedString.h"

#include <QString>
#include <algorithm>

namespace tarnwick::platform {

// The size is taken from the member, which is initialised first, because the parameter has been
// moved from by then.
AttributedString::AttributedString(std::string text)
    : text_(std::move(text))
    , perUnit_(std::size_t(QString::fromStdString(text_).size()))
{
}

template <class Apply> void AttributedString::apply(TextRange range, Apply apply)
{
    // Limiting the length to what remains after the start avoids adding location and length, which
    // could overflow. With 5 units, location 3 and length 10 cover units 3 and 4.
    const std::size_t begin = std::min(range.location, perUnit_.size());
    const std::size_t end = begin + std::min(range.length, perUnit_.size() - begin);
    for (std::size_t i = begin; i < end; ++i)
        apply(perUnit_[i]);
}

void AttributedString::addForegroundColor(Color color, TextRange range)
{
    apply(range, [color](Attributes& attributes) { attributes.foregroundColor = color; });
}

void AttributedString::addFont(const Font& font, TextRange range)
{
    apply(range, [&font](Attributes& attributes) { attributes.font = font; });
}

AttributedString::Attributes AttributedString::attributes(std::size_t index) const
{
    return index < perUnit_.size() ? perUnit_[index] : Attributes {};
}

std::vector<AttributedString::Run> AttributedString::runs() const
{
    std::vector<Run> runs;
    for (std::size_t i = 0; i < perUnit_.size(); ++i) {
        if (!runs.empty() && runs.back().attributes == perUnit_[i])
            ++runs.back().range.length;
        else
            runs.push_back(Run { TextRange { i, 1 }, perUnit_[i] });
    }
    return runs;
}

} // namespace tarnwick::platform
