#pragma once

#include <memory>
#include <string_view>

namespace tarnwick::platform {

// A regular-expression predicate that holds when the pattern matches the whole text (ICU syntax,
// case-sensitive, look-ahead supported). The pattern is compiled once; a pattern that does not
// compile matches nothing. Copies share the compiled pattern; evaluating is safe from any thread.
class RegexPredicate {
public:
    explicit RegexPredicate(std::string_view pattern);
    ~RegexPredicate();
    RegexPredicate(const RegexPredicate&);
    RegexPredicate& operator=(const RegexPredicate&);

    bool isValid() const;
    bool evaluate(std::string_view text) const;

    // One-off form for patterns used once.
    static bool matches(std::string_view text, std::string_view pattern);

private:
    struct Compiled;
    std::shared_ptr<const Compiled> compiled_;
};

} // namespace tarnwick::platform
