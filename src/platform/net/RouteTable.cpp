/*
 * Picks default routes out of the text of the two kernel tables, which the caller has read. Each
 * table is split into lines and words, and a row counts when its destination and its mask or
 * prefix length are all zeros and its flags pass. Both feed one set, so an interface found in each
 * is named once.
 */
#include "platform/net/RouteTable.h"

#include <iterator>
#include <sstream>
#include <vector>

namespace tarnwick::platform {

namespace {
constexpr unsigned long routeUp = 0x0001;
constexpr unsigned long routeReject = 0x0200;

// A blank line gives an empty row, so callers check a row's size before indexing it.
std::vector<std::vector<std::string>> rows(std::string_view table)
{
    std::vector<std::vector<std::string>> result;
    std::istringstream lines { std::string(table) };
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        result.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    return result;
}

bool allZero(const std::string& hex)
{
    return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
}

bool usable(const std::string& flagsHex, const std::string& interface)
{
    unsigned long flags = 0;
    try {
        flags = std::stoul(flagsHex, nullptr, 16);
    } catch (const std::exception&) {
        // A flags word that is no hex number, or is too large, drops its row and not the whole
        // table.
        return false;
    }
    return (flags & routeUp) && !(flags & routeReject) && interface != "lo";
}
} // namespace

std::set<std::string> RouteTable::defaultRouteInterfaces(std::string_view ipv4Table, std::string_view ipv6Table)
{
    std::set<std::string> interfaces;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line names the columns.
    for (const auto& row : rows(ipv4Table)) {
        // The heading needs no skipping: its "Destination" is not all zeros.
        if (row.size() >= 8 && allZero(row[1]) && allZero(row[7]) && usable(row[3], row[0])) {
            interfaces.insert(row[0]);
        }
    }
    // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface; no heading.
    for (const auto& row : rows(ipv6Table)) {
        if (row.size() >= 10 && allZero(row[0]) && allZero(row[1]) && usable(row[8], row[9])) {
            interfaces.insert(row[9]);
        }
    }
    return interfaces;
}

} // namespace tarnwick::platform
