#include "AcceptedConnections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tarnwick::sandbox {

namespace {
    // The port of an IPv4 or IPv6 address; -1 for any other.
    int portOf(const sockaddr_storage& address)
    {
        if (address.ss_family == AF_INET)
            return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
        if (address.ss_family == AF_INET6)
            return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
        return -1;
    }

    // Whether `descriptor` is a connection accepted on `port`: its own end is that port and it has a peer.
    bool acceptedOn(int descriptor, int port)
    {
        struct stat status {};
        if (fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode))
            return false;
        sockaddr_storage local {};
        socklen_t length = sizeof local;
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0 || portOf(local) != port)
            return false;
        sockaddr_storage peer {};
        length = sizeof peer;
        return getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
    }

    // The numbers of the process's open descriptors, as listed now.
    std::vector<int> openDescriptors()
    {
        std::vector<int> numbers;
        std::error_code error;
        for (auto entry = std::filesystem::directory_iterator("/proc/self/fd", error);
             !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
            const std::string name = entry->path().filename();
            int number = -1;
            if (std::from_chars(name.data(), name.data() + name.size(), number).ec == std::errc())
                numbers.push_back(number);
        }
        return numbers;
    }
}

void AcceptedConnections::shutDown(int port)
{
    for (const int number : openDescriptors()) {
        // Whatever the number holds by now stays open, and the same, while this copy is held.
        const int own = fcntl(number, F_DUPFD_CLOEXEC, 0);
        if (own < 0)
            continue;
        if (acceptedOn(own, port))
            ::shutdown(own, SHUT_RDWR);
        ::close(own);
    }
}

} // namespace tarnwick::sandbox
