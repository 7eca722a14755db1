#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

// Text helpers the checkout shares. Characters are the ones the user sees (grapheme clusters).
class StringExtensions {
public:
    // Without leading and trailing white space and line breaks; inner ones stay.
    static std::string trim(std::string_view text);
    // The last component of a qualified class name ("tarnwick::TopContentView" or
    // "Module.TopContentView" -> "TopContentView"); a name without a separator comes back whole.
    static std::string className(std::string_view qualifiedName);
    // The text from `offset` characters after its start; "" at or past the end; negative counts as 0.
    static std::string substring(std::string_view text, std::ptrdiff_t offset);
    static std::size_t strlength(std::string_view text);
};

} // namespace tarnwick
