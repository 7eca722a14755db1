#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

typedef struct x509_store_st X509_STORE;

namespace tarnwick::platform {

// Whether a server's certificate chain is vouched for by a CA bundle alone, as the transport would
// trust it: it ends in one of the bundle's certificates (as in the transport, a certificate of the
// bundle is an anchor even when it is not a root), names the host, is valid now at every link, is
// fit for a TLS server and as strong as the transport asks under OpenSSL's defaults (keys and signatures
// of 112 bits at least). The system's authorities play no part: a chain they vouch for needs no bundle.
// A bundle that cannot be read or holds no certificate vouches for nothing.
class BundleChainCheck {
public:
    explicit BundleChainCheck(const std::filesystem::path& bundle);
    ~BundleChainCheck();
    BundleChainCheck(const BundleChainCheck&) = delete;
    BundleChainCheck& operator=(const BundleChainCheck&) = delete;

    // `chain`: the certificates the server sent, in DER, its own first. `host`: a name or an IP address
    // (IPv6 without brackets), as the page's address gives it.
    bool vouchesFor(const std::vector<std::string>& chain, const std::string& host) const;

private:
    struct Free {
        void operator()(X509_STORE* store) const;
    };
    // Only the bundle's certificates; none without a usable bundle.
    std::unique_ptr<X509_STORE, Free> store_;
};

} // namespace tarnwick::platform
