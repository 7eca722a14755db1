/*
 * Formats tagged lines and passes them to the platform console. One process-wide switch gates the
 * debug lines alone; errors and plain lines ignore it.
 */
#include "checkout/host/Logger.h"

#include "platform/foundation/ConsoleLog.h"

#include <atomic>
#include <string>

namespace tarnwick {

using platform::ConsoleLog;

namespace {

std::atomic<bool>& enabled()
{
    // Created on first use, so the switch is ready even for another file's static initializers;
    // atomic, because threads may set and read it at once.
    static std::atomic<bool> flag { true };
    return flag;
}

void writeLine(ConsoleLog::Level level, std::string_view tag, std::string_view message)
{
    std::string line = "PayWithTarnwick:";
    // An empty tag still leaves both colons.
    line.append(tag).append(":").append(message);
    ConsoleLog::write(level, line);
}

} // namespace

void Logger::logError(std::string_view tag, std::string_view message)
{
    writeLine(ConsoleLog::Level::Warning, tag, message);
}

void Logger::logDebug(std::string_view tag, std::string_view message)
{
    if (enabled())
        writeLine(ConsoleLog::Level::Debug, tag, message);
}

void Logger::enableLog(bool enable) { enabled() = enable; }

bool Logger::isLogEnabled() { return enabled(); }

void Logger::printLine(std::string_view line) { ConsoleLog::write(ConsoleLog::Level::Info, line); }

} // namespace tarnwick
