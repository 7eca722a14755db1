#pragma once

#include "platform/foundation/ConsoleLog.h"

#include <QLoggingCategory>
#include <QString>

namespace tarnwick::platform::testing {

// Silences the library's console lines while it lives, for benchmarks and fuzzers whose output
// they would flood. Replaces the logging filter rules set in code, and clears them after.
class QuietConsole {
public:
    QuietConsole() { QLoggingCategory::setFilterRules(QString(ConsoleLog::category) + "=false"); }
    ~QuietConsole() { QLoggingCategory::setFilterRules(QString()); }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;
};

} // namespace tarnwick::platform::testing
