#pragma once

// Shared steps of routing a person's edits through a delegate (internal to the platform layer).
#include "platform/ui/TextRange.h"

#include <QString>

class QKeyEvent;

namespace tarnwick::platform {

class TextEditing {
public:
    struct Edit {
        TextRange range;
        QString replacement;
    };

    // `range` cut to lie within a text of `length` units.
    static TextRange clamp(TextRange range, qsizetype length);
    // What a delete key removes: the selection, or else the whole character (grapheme) before or after
    // the caret; empty at either end.
    static TextRange backwardDeletion(const QString& text, TextRange selection);
    static TextRange forwardDeletion(const QString& text, TextRange selection);
    // The one edit that turns `before` into `after`.
    static Edit difference(const QString& before, const QString& after);
    // `text` with `range` replaced by `replacement`.
    static QString apply(const QString& text, TextRange range, const QString& replacement);
    // Typed characters a key press brings, or nothing for keys that do not type.
    static QString typedText(const QKeyEvent& event);

private:
    static TextRange characterBefore(const QString& text, qsizetype position);
    static TextRange characterAfter(const QString& text, qsizetype position);
};

} // namespace tarnwick::platform
