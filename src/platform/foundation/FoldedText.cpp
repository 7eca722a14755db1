/*
 * Prepares texts for caseless search and compares them as UTF-16. A text is case-folded, composed
 * to NFC and, unless it is plain ASCII without CR LF pairs, given a table of where its characters
 * start. The public constructor and `all` both end in the Rules constructor; `contains` then
 * searches code units and accepts a match only where both its ends are character boundaries.
 */
#include "platform/foundation/FoldedText.h"

#include "platform/foundation/IcuString.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>


namespace tarnwick::platform {

namespace {

    icu::Locale localeNamed(std::string_view name)
    {
        return name.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(name).c_str());
    }

    // Composition comes after folding, because folding can itself yield decomposed sequences.
    // Without a normalizer the folded text is returned as it is.
    icu::UnicodeString folded(std::string_view text, bool dotlessI)
    {
        icu::UnicodeString result
            = icuString(text).foldCase(dotlessI ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
        return U_SUCCESS(status) ? nfc->normalize(result, status) : result;
    }

    bool usesDotlessI(const icu::Locale& locale)
    {
        const std::string_view language = locale.getLanguage();
        return language == "tr" || language == "az";
    }

    // Plain ASCII without a CR LF pair has a character at every position: no need to ask ICU.
    bool everyPositionStartsACharacter(const icu::UnicodeString& text)
    {
        for (std::int32_t at = 0; at < text.length(); ++at) {
            const char16_t unit = text.charAt(at);
            if (unit >= 0x80 || (unit == u'\r' && at + 1 < text.length() && text.charAt(at + 1) == u'\n'))
                return false;
        }
        return true;
    }

    std::vector<bool> characterStarts(const icu::UnicodeString& text)
    {
        if (everyPositionStartsACharacter(text))
            return {};
        // One entry more than there are code units, so that a match reaching the end of the text
        // can be checked too.
        std::vector<bool> starts(static_cast<std::size_t>(text.length()) + 1, false);
        icu::BreakIterator& breaks = characterBreaks();
        breaks.setText(text);
        for (std::int32_t at = breaks.first(); at != icu::BreakIterator::DONE; at = breaks.next())
            starts[static_cast<std::size_t>(at)] = true;
        return starts;
    }

} // namespace

FoldedText::FoldedText(std::string_view text, std::string_view localeName)
    : FoldedText(text, Rules { usesDotlessI(localeNamed(localeName)) })
{
}

FoldedText::FoldedText(std::string_view text, Rules rules)
{
    const icu::UnicodeString foldedText = folded(text, rules.dotlessI);
    folded_.assign(foldedText.getBuffer(), static_cast<std::size_t>(foldedText.length()));
    boundaries_ = characterStarts(foldedText);
}

std::vector<FoldedText> FoldedText::all(const std::vector<std::string>& texts, std::string_view localeName)
{
    const Rules rules { usesDotlessI(localeNamed(localeName)) };
    std::vector<FoldedText> result;
    result.reserve(texts.size());
    for (const std::string& text : texts)
        result.push_back(FoldedText(text, rules));
    return result;
}

bool FoldedText::isBoundary(std::size_t at) const
{
    return boundaries_.empty() || boundaries_[at];
}

bool FoldedText::contains(const FoldedText& part) const
{
    const std::u16string& needle = part.folded_;
    if (needle.empty())
        return false;
    // The search moves on by one unit, so a refused match does not hide a later one. For "x" in
    // "x" + U+0301 + "x", the match at 0 ends at 1, inside a character, and is refused; the one at
    // 2 ends at 3 and counts.
    for (std::size_t at = folded_.find(needle); at != std::u16string::npos; at = folded_.find(needle, at + 1)) {
        if (isBoundary(at) && isBoundary(at + needle.size()))
            return true;
    }
    return false;
}

} // namespace tarnwick::platform
