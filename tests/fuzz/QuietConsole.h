#pragma once

#include <QLoggingCategory>

namespace tarnwick::fuzz {

// The library's console notes ("Error catched", ...) would flood the fuzzer's output and slow it.
struct QuietConsole {
    QuietConsole() { QLoggingCategory::setFilterRules("tarnwick.checkout=false"); }
};

} // namespace tarnwick::fuzz
