#include "AcceptedConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarnwick::sandbox {

namespace {
    // Whether `descriptor` is a connection accepted on `port`: its own end is that port and it has a peer.
    bool acceptedOn(int descriptor, int port)
    {
        struct stat status {};
        if (fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode))
            return false;
        sockaddr_in local {};
        socklen_t length = sizeof local;
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != port)
            return false;
        sockaddr_in peer {};
        length = sizeof peer;
        return getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
    }
}

void AcceptedConnections::shutDown(int port)
{
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename();
        int descriptor = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec == std::errc()
            && acceptedOn(descriptor, port))
            ::shutdown(descriptor, SHUT_RDWR);
    }
}

} // namespace tarnwick::sandbox
