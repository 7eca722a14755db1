#pragma once

#include <string_view>

namespace tarnwick {

// How the root controller treats a screen's report, by its result code.
enum class ReportGroup {
    result, // tell the host, close
    bankFailure, // stop the countdown, tell the host, close
    cancellation, // tell the gateway first, then close and tell the host
    sessionExpiry, // tell the host with an empty response, close
    ignored, // nobody reports these: nothing happens
};

// The group of `status`, compared exactly with the result codes.
ReportGroup reportGroupOf(std::string_view status);

} // namespace tarnwick
