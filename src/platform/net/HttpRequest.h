#pragma once

#include "platform/net/Url.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::platform {

// One HTTP request: method, address, header fields in the order set, body bytes and time-out.
struct HttpRequest {
    static constexpr double defaultTimeoutSeconds = 60.0;

    explicit HttpRequest(Url url, std::string method = "GET")
        : url(std::move(url))
        , method(std::move(method))
    {
    }

    // Sets a header field, replacing one of the same name (compared without case).
    void setValue(const std::string& value, const std::string& field);
    // The value of a header field, or the empty text.
    std::string value(const std::string& field) const;

    Url url;
    std::string method;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Seconds without progress after which the request fails as timed out.
    double timeoutSeconds = defaultTimeoutSeconds;
    // Bytes of body past which the request ends as too large (`HttpResponse::tooLarge`).
    std::size_t maxBodyBytes = SIZE_MAX;
};

} // namespace tarnwick::platform
