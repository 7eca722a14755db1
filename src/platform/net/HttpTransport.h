#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <functional>

namespace tarnwick::platform {

// What carries requests over the wire: the real one on libcurl, or a recording fake in unit tests.
class HttpTransport {
public:
    using Done = std::function<void(HttpResponse)>;

    virtual ~HttpTransport() = default;

    // Starts `request` and returns at once; `done` runs once with the outcome, on any thread. A
    // transport destroyed first drops what is still under way without calling `done`.
    // Callable from any thread.
    virtual void start(HttpRequest request, Done done) = 0;
};

} // namespace tarnwick::platform
