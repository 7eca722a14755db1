#pragma once

#include "platform/testing/QuietConsole.h"

namespace tarnwick::bench {

// The library's console notes ("requesting data", ...) would flood the report: they go nowhere while a
// benchmark runs.
using platform::testing::QuietConsole;

} // namespace tarnwick::bench
