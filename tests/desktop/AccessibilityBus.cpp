#include "AccessibilityBus.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <unistd.h>

namespace tarnwick::desktop {

namespace {
    constexpr int answerMilliseconds = 10'000;
    constexpr const char* busLauncher = "/usr/libexec/at-spi-bus-launcher";

    // Calls `method` at `destination` and `path` on the bus `bus` ("--session" or "--bus=ADDRESS"); the
    // first line of its answer (empty when it has none), or nothing when it failed.
    std::optional<std::string> call(const std::string& bus, const std::string& destination, const std::string& path,
        const std::string& method, std::string& why)
    {
        ChildProcess sender;
        if (!sender.start({ "dbus-send", bus, "--print-reply=literal", "--reply-timeout=" + std::to_string(answerMilliseconds),
                              "--dest=" + destination, path, method },
                STDOUT_FILENO, why))
            return std::nullopt;
        std::string answer = sender.firstLine(answerMilliseconds);
        if (!sender.finished()) {
            why = destination + " did not answer " + method;
            return std::nullopt;
        }
        answer.erase(0, answer.find_first_not_of(' '));
        return answer;
    }
}

AccessibilityBus::~AccessibilityBus()
{
    // The buses first: the session bus's group holds the accessibility bus and the registry too.
    sessionBus_.stop();
    if (!runtimeDir_.empty())
        std::filesystem::remove_all(runtimeDir_);
}

bool AccessibilityBus::start(std::string& why)
{
    if (access(busLauncher, X_OK) != 0) {
        why = std::string("at-spi2-core is not installed (no ") + busLauncher + ")";
        return false;
    }
    return startSessionBus(why) && startRegistry(why);
}

bool AccessibilityBus::startSessionBus(std::string& why)
{
    // The accessibility bus's socket goes under the runtime directory: one of our own keeps it apart
    // from the user's and from other tests'.
    std::string dir = (std::filesystem::temp_directory_path() / "tarnwick-a11y.XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        why = "no runtime directory for the accessibility bus";
        return false;
    }
    runtimeDir_ = dir;
    setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    constexpr int addressFd = 3;
    if (!sessionBus_.start({ "dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(addressFd) },
            addressFd, why))
        return false;
    const std::string address = sessionBus_.firstLine(answerMilliseconds);
    if (address.empty()) {
        why = "the session bus did not start";
        return false;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    return true;
}

bool AccessibilityBus::startRegistry(std::string& why)
{
    // Asking for the accessibility bus starts it (the session bus runs its launcher); pinging the
    // registry on it starts that. Both then belong to the session bus's process group.
    const auto address = call("--session", "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress", why);
    if (address && address->empty())
        why = "the accessibility bus has no address";
    if (!address || address->empty()
        || !call("--bus=" + *address, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer.Ping", why))
        return false;
    address_ = *address;
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    return true;
}

} // namespace tarnwick::desktop
