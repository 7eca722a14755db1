#pragma once

// Internal to the platform's network code: the extra authorities a transport trusts.
#include <openssl/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::platform {

// The certificates of a PEM file, trusted besides the system's authorities. Read once, when the transport
// is made; a file that cannot be read or holds no certificate is an error the transport's requests fail with,
// rather than trust less or more than asked.
class CaBundle {
public:
    // No bundle: the system's authorities alone.
    CaBundle() = default;
    explicit CaBundle(const std::filesystem::path& path);

    // Why the bundle cannot be used, or nothing.
    const std::optional<std::string>& error() const { return error_; }
    bool empty() const { return certificates_.empty(); }
    // Adds the bundle's certificates to what `context` trusts (which already holds the system's authorities).
    void addTo(SSL_CTX& context) const;
    // Adds the bundle's certificates to `store`.
    void addTo(X509_STORE& store) const;

private:
    struct Free {
        void operator()(X509* certificate) const;
    };
    std::vector<std::unique_ptr<X509, Free>> certificates_;
    std::optional<std::string> error_;
};

} // namespace tarnwick::platform
