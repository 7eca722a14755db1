/*
 * Works out text ranges and edits without touching a widget or keeping state. Positions count
 * UTF-16 units, as QString does, and deletions without a selection take a whole grapheme. A field
 * asks for a range or a difference here, puts it to its delegate, and then builds the new text
 * with apply.
 */
#include "platform/ui/TextEditing.h"

#include <QKeyEvent>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace tarnwick::platform {

TextRange TextEditing::clamp(TextRange range, qsizetype length)
{
    const auto size = std::size_t(std::max<qsizetype>(0, length));
    const std::size_t location = std::min(range.location, size);
    // The length is cut to the room left, so location and length are never added up and cannot
    // overflow: 4+10 in a text of 6 becomes 4+2, and 9+1 becomes 6+0.
    return TextRange { location, std::min(range.length, size - location) };
}

TextRange TextEditing::characterBefore(const QString& text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    if (position == 0)
        return TextRange { 0, 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    // An e with a combining accent is one character of two units: when it follows an a, the range
    // before position 3 is 1+2.
    const qsizetype start = std::max<qsizetype>(0, finder.toPreviousBoundary());
    return TextRange { std::size_t(start), std::size_t(position - start) };
}

TextRange TextEditing::characterAfter(const QString& text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    if (position == text.size())
        return TextRange { std::size_t(position), 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    qsizetype end = finder.toNextBoundary();
    if (end < 0)
        end = text.size();
    return TextRange { std::size_t(position), std::size_t(end - position) };
}

TextRange TextEditing::backwardDeletion(const QString& text, TextRange selection)
{
    return selection.length > 0 ? selection : characterBefore(text, qsizetype(selection.location));
}

TextRange TextEditing::forwardDeletion(const QString& text, TextRange selection)
{
    return selection.length > 0 ? selection : characterAfter(text, qsizetype(selection.location));
}

TextEditing::Edit TextEditing::difference(const QString& before, const QString& after)
{
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix stops short of the prefix so that no unit counts twice: from "aa" to "a" the
    // prefix is 1, the suffix 0, and the edit removes 1+1.
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return Edit { TextRange { std::size_t(prefix), std::size_t(before.size() - prefix - suffix) },
        after.mid(prefix, after.size() - prefix - suffix) };
}

QString TextEditing::apply(const QString& text, TextRange range, const QString& replacement)
{
    range = clamp(range, text.size());
    return text.left(qsizetype(range.location)) + replacement + text.mid(qsizetype(range.end()));
}

QString TextEditing::typedText(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    const QString text = event.text();
    // Keys such as Escape bring control characters, which do not count as typing. Half of a
    // surrogate pair is not printable alone, so it is let in separately.
    const bool printable = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
    return printable ? text : QString();
}

} // namespace tarnwick::platform
