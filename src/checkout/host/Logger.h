#pragma once

#include <string_view>

namespace tarnwick {

// Tagged console lines for the checkout's own error paths: "PayWithTarnwick:<tag>:<message>", in the
// library's logging category (see platform::ConsoleLog): errors as warnings, debug lines as debug.
// Error lines are always written; debug lines only while logging is enabled (the default).
// Never hand it card data or the merchant's salt or hash.
class Logger {
public:
    static void logError(std::string_view tag, std::string_view message);
    static void logDebug(std::string_view tag, std::string_view message);
    static void enableLog(bool enable);
    static bool isLogEnabled();
    // A plain console line without tag, for the checkout's progress and failure notes (as info).
    static void printLine(std::string_view line);
};

} // namespace tarnwick
