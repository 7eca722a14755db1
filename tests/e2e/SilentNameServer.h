#pragma once

#include <sys/socket.h>

#include <string>
#include <vector>

namespace tarnwick::e2e {

// A name server on loopback (UDP port 53 of `address`) that hears every query and answers none until
// told to: what a lookup meets on a network whose name server never answers.
class SilentNameServer {
public:
    explicit SilentNameServer(const std::string& address);
    // Answers what it heard, so that no lookup outlives the test waiting on it.
    ~SilentNameServer();
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    bool listening() const { return socket_ >= 0; }
    // Whether a query came.
    bool heardQuery();
    // Answers every query heard that its name does not exist, ending the lookups that wait on them.
    void answerAll();

private:
    struct Query {
        std::vector<unsigned char> message;
        sockaddr_storage from;
        socklen_t fromLength;
    };

    void hear();

    int socket_ = -1;
    std::vector<Query> queries_;
};

} // namespace tarnwick::e2e
