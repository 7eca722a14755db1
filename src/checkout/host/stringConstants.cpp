/*
 * Keeps the replaceable screen title for the whole process and falls back to the host of the base
 * address while no title is set.
 */
#include "checkout/host/stringConstants.h"

#include "checkout/host/Constants.h"


namespace tarnwick {

namespace {

std::optional<std::string>& replacedTitle()
{
    static std::optional<std::string> title;
    return title;
}

// "https://host:port" -> "host".
std::string hostOf(const std::string& address)
{
    const auto schemeEnd = address.find("://");
    const auto start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const auto end = address.find_first_of(":/?#", start);
    return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

std::string stringConstants::navigationTitle() { return replacedTitle().value_or(hostOf(Constants::BaseUrl())); }

void stringConstants::setNavigationTitle(std::optional<std::string> title) { replacedTitle() = std::move(title); }

} // namespace tarnwick
