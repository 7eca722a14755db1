#pragma once

#include <string>
#include <vector>

namespace tarnwick::platform::testing {

// Records the library's console lines (platform::ConsoleLog) while it lives, instead of letting them
// reach stderr; other messages pass on to the handler that was installed before. One at a time.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Every line so far, each followed by "\n".
    std::string text() const;
    // The lines written since the last call, each followed by "\n".
    std::string take();

private:
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
};

} // namespace tarnwick::platform::testing
