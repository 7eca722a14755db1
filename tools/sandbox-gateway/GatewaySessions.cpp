/*
 * Stores payment sessions in memory under random access keys. A session starts as "open", may
 * collect accepted discounts, and is closed once with its final state. A mutex guards the map, and
 * callers get copies, so changes go through these methods.
 */
#include "GatewaySessions.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace tarnwick::sandbox {

namespace {

std::string randomHex(std::size_t bytes)
{
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("sandbox: no random bytes");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += hex[c >> 4];
        out += hex[c & 0x0f];
    }
    return out;
}

} // namespace

std::string GatewaySessions::open(std::map<std::string, std::string> form, double amount)
{
    // Sixteen random bytes give a key of 32 hex characters, made before the lock is taken.
    std::string key = randomHex(16);
    std::lock_guard lock(mutex_);
    sessions_[key] = Session { std::move(form), amount, "open" };
    return key;
}

std::optional<GatewaySessions::Session> GatewaySessions::find(const std::string& accessKey) const
{
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(accessKey);
    if (found == sessions_.end())
        return std::nullopt;
    // The copy is a snapshot: a session closed afterwards still reads "open" in it.
    return found->second;
}

bool GatewaySessions::close(const std::string& accessKey, const std::string& state)
{
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(accessKey);
    // Only the first close takes effect, so a paid session cannot later become declined.
    if (found == sessions_.end() || found->second.state != "open")
        return false;
    found->second.state = state;
    return true;
}

bool GatewaySessions::acceptDiscount(const std::string& accessKey, const std::string& code, double finalAmount)
{
    const std::lock_guard lock(mutex_);
    const auto session = sessions_.find(accessKey);
    if (session == sessions_.end())
        return false;
    // Accepting the same code again replaces its earlier final amount.
    session->second.discounts[code] = finalAmount;
    return true;
}

} // namespace tarnwick::sandbox
