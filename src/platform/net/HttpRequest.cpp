/*
 * Finds header fields by name without regard to case, in a linear scan that stops at the first
 * match.
 */
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace tarnwick::platform {

namespace {
bool sameField(const std::string& a, const std::string& b)
{
    // Compared as unsigned char because `std::tolower` is undefined for most negative values,
    // which a plain char may hold.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}
} // namespace

void HttpRequest::setValue(const std::string& value, const std::string& field)
{
    const auto found = std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return sameField(h.first, field); });
    if (found != headers.end()) {
        found->second = value;
        return;
    }
    headers.emplace_back(field, value);
}

std::string HttpRequest::value(const std::string& field) const
{
    const auto found = std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return sameField(h.first, field); });
    // An absent field and one set to empty text look the same here.
    return found == headers.end() ? std::string() : found->second;
}

} // namespace tarnwick::platform
