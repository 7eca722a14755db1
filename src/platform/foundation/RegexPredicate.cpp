/*
 * Wraps an ICU pattern that is compiled in the constructor and then only read. A failed
 * compilation leaves the shared pointer empty, and both isValid and evaluate go by that pointer.
 * Each evaluation converts the text and creates its own matcher from the shared pattern.
 */
#include "platform/foundation/RegexPredicate.h"

#include "platform/foundation/IcuString.h"

#include <unicode/regex.h>

namespace tarnwick::platform {

struct RegexPredicate::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
};

RegexPredicate::RegexPredicate(std::string_view pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where {};
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(icuString(pattern), 0, where, status));
    if (U_SUCCESS(status) && compiled) {
        compiled_ = std::make_shared<const Compiled>(Compiled { std::move(compiled) });
    }
}

RegexPredicate::~RegexPredicate() = default;
RegexPredicate::RegexPredicate(const RegexPredicate&) = default;
RegexPredicate& RegexPredicate::operator=(const RegexPredicate&) = default;

bool RegexPredicate::isValid() const
{
    return compiled_ != nullptr;
}

bool RegexPredicate::evaluate(std::string_view text) const
{
    if (!compiled_) {
        return false;
    }
    // A matcher keeps match state, so each evaluation has its own; the pattern itself is shared.
    const icu::UnicodeString subject = icuString(text);
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to the subject instead of copying it, so subject must be a named variable
    // that outlives the matcher.
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(subject, status));
    if (U_FAILURE(status) || !matcher) {
        return false;
    }
    // Matching can itself fail, for instance when the backtracking stack runs out, so the status
    // is checked too and a failure counts as no match. The pattern "a" does not hold for "ab",
    // since the whole text has to match.
    const bool whole = matcher->matches(status);
    return U_SUCCESS(status) && whole;
}

bool RegexPredicate::matches(std::string_view text, std::string_view pattern)
{
    return RegexPredicate(pattern).evaluate(text);
}

} // namespace tarnwick::platform
