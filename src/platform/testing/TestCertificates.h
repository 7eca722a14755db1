#pragma once

#include <memory>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace tarnwick::platform::testing {

// What a server certificate is issued for, besides its names.
struct CertificateTerms {
    // Seconds from now that it is valid from and until.
    long validFrom = -3600;
    long validUntil = 24 * 3600;
    // Its extended key usage.
    std::string usage = "serverAuth";
    // The digest its issuer signs it with, as OpenSSL names it.
    std::string digest = "SHA256";
    // The bits of its RSA key; 0: an EC key on P-256.
    int rsaBits = 0;
};

// A throw-away certificate authority made at run time, and server certificates it signs.
class TestCertificates {
public:
    // A server's certificate and key, owned by this object.
    struct Identity {
        X509* certificate;
        EVP_PKEY* key;
    };

    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    // The authority's certificate as PEM, for a client's CA bundle.
    std::string authorityPem() const;
    // Owned by this object.
    X509* authority() const;
    // A server certificate for the names given as subjectAltName text ("DNS:localhost,IP:127.0.0.1").
    Identity issue(const std::string& subjectAltNames, const CertificateTerms& terms = {});
    // An intermediate authority that this one issues, issuing certificates in turn.
    TestCertificates intermediate();
    // The certificate in DER.
    static std::string der(X509* certificate);

private:
    struct Private;
    // An authority that `issuer` signs.
    explicit TestCertificates(Private& issuer);

    std::unique_ptr<Private> d;
};

} // namespace tarnwick::platform::testing
