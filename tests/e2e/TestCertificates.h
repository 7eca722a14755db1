#pragma once

#include <memory>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace tarnwick::e2e {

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
    // When a certificate may be used, against now.
    enum class Validity { current, expired, notYetValid };

    // A server certificate for the names given as subjectAltName text ("DNS:localhost,IP:127.0.0.1").
    Identity issue(const std::string& subjectAltNames, Validity validity = Validity::current);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tarnwick::e2e
