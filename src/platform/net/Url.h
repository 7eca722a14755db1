#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::platform {

// A web address that parsed: a strict URI reference (absolute or relative). Only http and https
// addresses with a host are fetched by the HTTP client.
class Url {
public:
    // Nothing for empty text or text that is no strict URI reference (blanks, stray "%", "{", ...).
    static std::optional<Url> parse(std::string_view text);

    // The text as given.
    const std::string& text() const { return text_; }
    // Lower case; empty for a relative reference.
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    // True for an http or https address with a host: the only ones the client fetches.
    bool isHttp() const;
    // Scheme, host and port alone: no user name, path (a lone "/" aside), query or fragment.
    bool isOrigin() const { return origin_; }
    // https, or http to a loopback host ("localhost" or an address in 127.0.0.0/8 or ::1, where traffic never
    // leaves the machine): form data sent to it is never readable beyond this machine.
    bool carriesFormDataSafely() const;

    bool operator==(const Url& other) const { return text_ == other.text_; }

private:
    Url(std::string text, std::string scheme, std::string host, bool origin, bool loopback);

    std::string text_;
    std::string scheme_;
    std::string host_;
    bool origin_;
    bool loopback_;
};

} // namespace tarnwick::platform
