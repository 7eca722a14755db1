#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tarnwick::platform {

// What came back for a request: the body when the server answered (whatever its status), or a
// description of why no answer could be had.
struct HttpResponse {
    std::optional<std::string> body; // bytes
    std::optional<std::string> error;
    int statusCode = 0; // 0 when no HTTP answer arrived

    bool failed() const { return error.has_value(); }

    static HttpResponse answer(int statusCode, std::string body);
    static HttpResponse failure(std::string description);
    // The failures the client itself decides.
    static HttpResponse unsupportedUrl();
    static HttpResponse timedOut();
    static HttpResponse tooLarge(std::size_t maxBytes);
};

} // namespace tarnwick::platform
