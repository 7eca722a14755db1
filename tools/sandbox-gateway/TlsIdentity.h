#pragma once

#include <memory>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace tarnwick::sandbox {

// A throw-away certificate authority and a server certificate it signed for 127.0.0.1 and
// localhost, made fresh at every start so that clients trust the sandbox only through the CA file.
class TlsIdentity {
public:
    TlsIdentity();
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    // The CA certificate as PEM, for a client's CA bundle.
    std::string caCertificatePem() const;
    // Writes the CA certificate as PEM to `path`; false when the file cannot be written.
    bool writeCaCertificate(const std::string& path) const;

    // Borrowed by the TLS server; owned by this object.
    X509* serverCertificate() const;
    EVP_PKEY* serverKey() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tarnwick::sandbox
