/*
 * Collects DNS queries on a UDP socket and holds them until answerAll() replies to the whole
 * batch. Queries are read only when heardQuery() or answerAll() is called; until then they wait in
 * the socket.
 */
#include "SilentNameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

namespace tarnwick::e2e {

namespace {
    constexpr std::size_t headerBytes = 12;
}

// On failure socket_ stays -1, which listening() reports.
SilentNameServer::SilentNameServer(const std::string& address)
{
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(53);
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1)
        return;
    // Non-blocking, so hear() can drain the socket and return.
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

SilentNameServer::~SilentNameServer()
{
    if (socket_ < 0)
        return;
    answerAll();
    ::close(socket_);
}

bool SilentNameServer::heardQuery()
{
    hear();
    return !queries_.empty();
}

void SilentNameServer::hear()
{
    for (;;) {
        Query query { std::vector<unsigned char>(512), {}, sizeof(sockaddr_storage) };
        const auto length = ::recvfrom(socket_, query.message.data(), query.message.size(), 0,
            reinterpret_cast<sockaddr*>(&query.from), &query.fromLength);
        if (length < 0)
            return;
        // Anything shorter than a DNS header is dropped, as answerAll() writes to bytes 2 and 3.
        if (static_cast<std::size_t>(length) < headerBytes)
            continue;
        query.message.resize(static_cast<std::size_t>(length));
        queries_.push_back(std::move(query));
    }
}

void SilentNameServer::answerAll()
{
    hear();
    for (auto& query : queries_) {
        // The query itself, its question echoed, marked as an answer saying that no such name exists.
        query.message[2] |= 0x80;
        // 0x83 is recursion available (0x80) plus response code 3, no such name.
        query.message[3] = 0x83;
        ::sendto(socket_, query.message.data(), query.message.size(), 0, reinterpret_cast<const sockaddr*>(&query.from),
            query.fromLength);
    }
    // Cleared so that no query is answered twice.
    queries_.clear();
}

} // namespace tarnwick::e2e
