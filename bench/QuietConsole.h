#pragma once

#include <iostream>
#include <streambuf>

namespace tarnwick::bench {

// The library's console notes ("requesting data", ...) would flood the report: they go nowhere while a
// benchmark runs.
class QuietConsole {
public:
    QuietConsole()
        : previous_(std::cout.rdbuf(nullptr))
    {
    }
    ~QuietConsole()
    {
        std::cout.rdbuf(previous_);
        std::cout.clear();
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    std::streambuf* previous_;
};

} // namespace tarnwick::bench
