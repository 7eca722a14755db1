#include "checkout/host/Logger.h"

#include <atomic>
#include <iostream>
#include <string>

namespace tarnwick {

namespace {

std::atomic<bool>& enabled()
{
    static std::atomic<bool> flag { true };
    return flag;
}

void writeLine(std::string_view tag, std::string_view message)
{
    std::string line = "PayWithTarnwick:";
    line.append(tag).append(":").append(message).append("\n");
    std::cout << line << std::flush;
}

} // namespace

void Logger::logError(std::string_view tag, std::string_view message) { writeLine(tag, message); }

void Logger::logDebug(std::string_view tag, std::string_view message)
{
    if (enabled())
        writeLine(tag, message);
}

void Logger::enableLog(bool enable) { enabled() = enable; }

bool Logger::isLogEnabled() { return enabled(); }

void Logger::printLine(std::string_view line) { std::cout << std::string(line).append("\n") << std::flush; }

} // namespace tarnwick
