#pragma once

// Internal to the platform's network code: what every connection of a transport trusts.
#include "platform/net/CaBundle.h"

#include <openssl/types.h>

#include <mutex>

namespace tarnwick::platform {

// The authorities a transport's connections trust: the system's (OpenSSL's default CA file and its hashed
// directory) and a CA bundle's. Reading the system's file takes tens of milliseconds, so the store is loaded
// once, by the first connection that needs it (on a network thread, never the main one), and shared by
// every connection after it.
class TrustStore {
public:
    // Makes the empty store the authorities are loaded into; null when it cannot (out of memory).
    using StoreMaker = X509_STORE* (*)();

    TrustStore(CaBundle bundle, StoreMaker newStore);
    ~TrustStore();
    TrustStore(const TrustStore&) = delete;
    TrustStore& operator=(const TrustStore&) = delete;

    const CaBundle& bundle() const { return bundle_; }
    // Has `context` trust these authorities and no others; false when they could not be loaded. From any
    // thread.
    bool trustIn(SSL_CTX& context) const;

private:
    CaBundle bundle_;
    StoreMaker newStore_;
    mutable std::once_flag loading_;
    mutable X509_STORE* store_ = nullptr;
};

} // namespace tarnwick::platform
