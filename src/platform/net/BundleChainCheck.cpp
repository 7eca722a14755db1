#include "platform/net/BundleChainCheck.h"

#include "platform/net/CaBundle.h"

#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace tarnwick::platform {

namespace {
    // Keys and signatures as strong as the transport asks of a server under OpenSSL's defaults: 112 bits
    // (no RSA key under 2048 bits, no SHA-1 signature).
    constexpr int securityLevel = 2;

    struct FreeCertificates {
        void operator()(STACK_OF(X509) * certificates) const { sk_X509_pop_free(certificates, X509_free); }
    };
    using Certificates = std::unique_ptr<STACK_OF(X509), FreeCertificates>;

    struct FreeContext {
        void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
    };

    // The chain parsed, its first certificate first; nothing when a link is no certificate.
    Certificates parsed(const std::vector<std::string>& chain)
    {
        Certificates certificates(sk_X509_new_null());
        if (!certificates)
            return nullptr;
        for (const auto& der : chain) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
            X509* certificate = d2i_X509(nullptr, &bytes, static_cast<long>(der.size()));
            if (certificate == nullptr || bytes != reinterpret_cast<const unsigned char*>(der.data() + der.size())
                || sk_X509_push(certificates.get(), certificate) == 0) {
                X509_free(certificate);
                return nullptr;
            }
        }
        return certificates;
    }

    // The host must be named by the server's certificate: an IP address as an address, else as a DNS name.
    bool nameHost(X509_VERIFY_PARAM& parameters, const std::string& host)
    {
        if (X509_VERIFY_PARAM_set1_ip_asc(&parameters, host.c_str()) == 1)
            return true;
        return X509_VERIFY_PARAM_set1_host(&parameters, host.c_str(), host.size()) == 1;
    }
}

void BundleChainCheck::Free::operator()(X509_STORE* store) const { X509_STORE_free(store); }

BundleChainCheck::BundleChainCheck(const std::filesystem::path& bundle)
{
    const CaBundle certificates(bundle);
    if (certificates.empty())
        return;
    store_.reset(X509_STORE_new());
    if (store_)
        certificates.addTo(*store_);
}

BundleChainCheck::~BundleChainCheck() = default;

bool BundleChainCheck::vouchesFor(const std::vector<std::string>& chain, const std::string& host) const
{
    // An empty host would leave the name unchecked.
    if (!store_ || chain.empty() || host.empty())
        return false;
    const auto certificates = parsed(chain);
    if (!certificates)
        return false;
    std::unique_ptr<X509_STORE_CTX, FreeContext> context(X509_STORE_CTX_new());
    bool vouched = context
        && X509_STORE_CTX_init(context.get(), store_.get(), sk_X509_value(certificates.get(), 0), certificates.get()) == 1;
    if (vouched) {
        X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context.get());
        X509_VERIFY_PARAM_set_flags(parameters, X509_V_FLAG_PARTIAL_CHAIN);
        X509_VERIFY_PARAM_set_auth_level(parameters, securityLevel);
        vouched = X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER) == 1
            && nameHost(*parameters, host) && X509_verify_cert(context.get()) == 1;
    }
    // A refused chain leaves its reasons behind; none of them may linger for the next caller.
    ERR_clear_error();
    return vouched;
}

} // namespace tarnwick::platform
