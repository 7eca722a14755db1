#pragma once

#include <cstddef>

namespace tarnwick::platform {

// A run of text counted in UTF-16 code units, as text fields and attributed text count.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

} // namespace tarnwick::platform
