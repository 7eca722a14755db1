#pragma once

#include <string>

namespace tarnwick::demo {

// In a run without a display, keeps the web engine's start-up chatter off the terminal: the missing
// runtime folder, the graphics it cannot find there, its dump of its configuration. It does so with
// the engine's own settings where it has one, and drops only a few known lines by their exact text;
// every other warning and error still reaches the terminal. Made before the application object.
class QuietStartup {
public:
    QuietStartup();
    ~QuietStartup();
    QuietStartup(const QuietStartup&) = delete;
    QuietStartup& operator=(const QuietStartup&) = delete;

private:
    // A private runtime folder of our own, removed at the end; empty when the environment had one.
    std::string runtimeFolder_;
};

} // namespace tarnwick::demo
