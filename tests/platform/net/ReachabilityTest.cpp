/*
 * Checks how default routes are found in the text of the Linux routing tables, and that a fake
 * network decides the reachability answer. The route cases pass table text straight to RouteTable,
 * so they don't depend on the machine's own routes. The last test goes through Reachability's
 * static call while a FakeNetwork is in place.
 */
#include "platform/net/Reachability.h"
#include "platform/net/RouteTable.h"
#include "platform/testing/FakeNetwork.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using tarnwick::platform::Reachability;
using tarnwick::platform::RouteTable;
using tarnwick::platform::testing::FakeNetwork;

namespace {

// Starts the IPv4 tables below that have a heading; the IPv6 tables have none.
const std::string ipv4Heading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

struct RouteCase {
    // Becomes the test's name suffix, so it must be unique and hold only characters valid in a
    // test name.
    const char* name;
    std::string ipv4;
    std::string ipv6;
    // An empty set means that no default route counts.
    std::set<std::string> interfaces;
};

class DefaultRoutes : public ::testing::TestWithParam<RouteCase> { };

TEST_P(DefaultRoutes, AreFoundOnlyWhenUsableAndNotLoopback)
{
    EXPECT_EQ(RouteTable::defaultRouteInterfaces(GetParam().ipv4, GetParam().ipv6), GetParam().interfaces);
}

// A default route has an all-zero destination and mask, or prefix length 00 for IPv6. Flags are
// hexadecimal bits: 0001 is up, 0002 gateway, 0200 reject. So 0003 counts, 0002 is not up, and
// 0201 is up but rejects. In ipv4Gateway the second line has mask 00FFFFFF, a subnet, so only the
// first line yields eth0.
INSTANTIATE_TEST_SUITE_P(Tables, DefaultRoutes,
    ::testing::Values(
        RouteCase { "ipv4Gateway",
            ipv4Heading + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                          "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
            "", { "eth0" } },
        RouteCase { "onlyTheLocalSubnet", ipv4Heading + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "", {} },
        RouteCase { "routeNotUp", ipv4Heading + "wlan0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "", {} },
        RouteCase { "rejectRoute", ipv4Heading + "eth1\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", "", {} },
        RouteCase { "loopbackDefault", ipv4Heading + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", "", {} },
        RouteCase { "ipv6OnlyGateway", ipv4Heading,
            "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
            "00000400 00000002 00000000 00000003     wlan0\n"
            "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
            "ffffffff 00000001 00000000 00200200       lo\n",
            { "wlan0" } },
        RouteCase { "ipv6PrefixIsNotDefault", "",
            "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 "
            "00000100 00000001 00000000 00000001     eth0\n",
            {} },
        RouteCase { "malformedLines", ipv4Heading + "eth0\t00000000\n\ngarbage\teth0\t00000000\tzz\t0\t0\t0\t00000000\n", "x y z", {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reachability, TestsDecideTheAnswerWithoutTheMachinesNetwork)
{
    // Reachable from the start, as the first check shows; each later change is seen by the very
    // next call.
    FakeNetwork network;
    EXPECT_TRUE(Reachability::isConnectedToNetwork());
    network.setReachable(false);
    EXPECT_FALSE(Reachability::isConnectedToNetwork());
    network.setReachable(true);
    EXPECT_TRUE(Reachability::isConnectedToNetwork());
}

} // namespace
