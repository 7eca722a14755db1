#pragma once

#include "platform/net/Url.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::platform {

// One HTTP request: method, address, header fields in the order set, body bytes, time-outs and the
// size its reply may have.
struct HttpRequest {
    static constexpr double defaultTimeoutSeconds = 60.0;
    static constexpr double defaultDeadlineSeconds = 60.0;
    // Many times the largest reply a gateway sends (a session reply with thousands of banks is far
    // below it), and small enough that no reply can fill the host's memory.
    static constexpr std::size_t defaultMaxBodyBytes = 16 * 1024 * 1024;

    // Where a request travels. Downloads (logos, coupon images) have connections of their own, so that
    // however many of them a slow server holds, an exchange the customer waits for never queues behind them.
    enum class Lane { exchange, download };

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
    // Seconds from the start after which the request fails as timed out, however it progresses: a
    // reply that trickles in ends too.
    double deadlineSeconds = defaultDeadlineSeconds;
    // Bytes of body past which the request ends as too large (`HttpResponse::tooLarge`), while the
    // body streams in, never holding more.
    std::size_t maxBodyBytes = defaultMaxBodyBytes;
    Lane lane = Lane::exchange;
};

} // namespace tarnwick::platform
