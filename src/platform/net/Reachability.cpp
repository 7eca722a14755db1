/*
 * Collects the interfaces that carry a default route in the kernel's tables, then asks Qt whether
 * one of them is up and running. An override, when set, answers instead, and the system is not
 * consulted.
 */
#include "platform/net/Reachability.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/net/RouteTable.h"

#include <QNetworkInterface>

#include <algorithm>
#include <atomic>

namespace tarnwick::platform {

namespace {
// -1: ask the system; 0 or 1: the tests' answer.
std::atomic<int> overridden { -1 };

bool isRunning(const std::string& name)
{
    const auto interface = QNetworkInterface::interfaceFromName(QString::fromStdString(name));
    const auto flags = interface.flags();
    // The tables and the interface are looked up at different moments; one that has vanished in
    // between is invalid and counts as not running.
    return interface.isValid() && flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
        && !flags.testFlag(QNetworkInterface::IsLoopBack);
}

bool systemAnswer()
{
    // A table that cannot be read counts as empty, so the other one can still give a yes.
    const auto ipv4 = AtomicFile::read("/proc/net/route").value_or("");
    const auto ipv6 = AtomicFile::read("/proc/net/ipv6_route").value_or("");
    const auto interfaces = RouteTable::defaultRouteInterfaces(ipv4, ipv6);
    return std::any_of(interfaces.begin(), interfaces.end(), isRunning);
}
} // namespace

bool Reachability::isConnectedToNetwork()
{
    const int answer = overridden.load();
    return answer < 0 ? systemAnswer() : answer == 1;
}

void Reachability::setOverride(std::optional<bool> reachable)
{
    overridden = reachable ? (*reachable ? 1 : 0) : -1;
}

} // namespace tarnwick::platform
