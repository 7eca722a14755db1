#pragma once

#include <string_view>

namespace tarnwick::platform {

// The library's console lines. They go through the Qt logging category "tarnwick.checkout", which
// writes to stderr unless the host routes it (its own message handler) or silences it (the filter
// rule "tarnwick.checkout=false"); never to the host's stdout.
class ConsoleLog {
public:
    static constexpr const char* category = "tarnwick.checkout";

    enum class Level { Debug, Info, Warning };

    static void write(Level level, std::string_view line);
};

} // namespace tarnwick::platform
