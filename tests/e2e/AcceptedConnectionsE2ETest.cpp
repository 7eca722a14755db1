#include "AcceptedConnections.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using tarnwick::sandbox::AcceptedConnections;

// A listening socket on a loopback address and one connection to it, accepted: the three descriptors,
// closed with it.
class LoopbackPair {
public:
    explicit LoopbackPair(int family)
    {
        sockaddr_storage address {};
        socklen_t length = 0;
        if (family == AF_INET6) {
            auto& ipv6 = reinterpret_cast<sockaddr_in6&>(address);
            ipv6.sin6_family = AF_INET6;
            ipv6.sin6_addr = in6addr_loopback;
            length = sizeof ipv6;
        } else {
            auto& ipv4 = reinterpret_cast<sockaddr_in&>(address);
            ipv4.sin_family = AF_INET;
            ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof ipv4;
        }
        listener_ = socket(family, SOCK_STREAM, 0);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 1) != 0
            || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                         : reinterpret_cast<sockaddr_in&>(address).sin_port);
        client_ = socket(family, SOCK_STREAM, 0);
        if (connect(client_, reinterpret_cast<sockaddr*>(&address), length) == 0)
            accepted_ = accept(listener_, nullptr, nullptr);
        const timeval patience { 0, 300000 };
        setsockopt(client_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    }

    ~LoopbackPair()
    {
        for (const int descriptor : { accepted_, client_, listener_ }) {
            if (descriptor >= 0)
                close(descriptor);
        }
    }

    bool connected() const { return accepted_ >= 0; }
    int port() const { return port_; }
    // Whether the client reads the end of the connection (rather than waiting on for the server's bytes).
    bool clientReadsTheEnd() const
    {
        char byte = 0;
        return recv(client_, &byte, 1, 0) == 0;
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int accepted_ = -1;
    int port_ = 0;
};

// A stop shuts down the connections accepted on its port, over IPv4 and IPv6, and not one accepted on
// another port.
TEST(AcceptedConnectionsE2ETest, OnlyTheConnectionsAcceptedOnThePortAreShutDown)
{
    for (const int family : { AF_INET, AF_INET6 }) {
        const std::string name = family == AF_INET6 ? "IPv6" : "IPv4";
        LoopbackPair stopped(family);
        LoopbackPair other(family);
        ASSERT_TRUE(stopped.connected() && other.connected()) << name << ": " << std::strerror(errno);

        AcceptedConnections::shutDown(stopped.port());

        EXPECT_TRUE(stopped.clientReadsTheEnd()) << name;
        EXPECT_FALSE(other.clientReadsTheEnd()) << name;
    }
}

} // namespace
