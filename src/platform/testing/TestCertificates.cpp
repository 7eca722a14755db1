/*
 * Builds keys and certificates with OpenSSL under an authority generated in the constructor. A
 * certificate goes through fixed steps: newCertificate() fills its fields, addExtension() attaches
 * the extensions, and sign() comes last because the signature covers everything set before it.
 * Private owns the authority and the issued pairs, so the raw pointers handed out are valid only
 * while their TestCertificates object lives. Failures caught by check() are thrown as
 * std::runtime_error.
 */
#include "platform/testing/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <vector>

namespace tarnwick::platform::testing {

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("certificate set-up failed: ") + what);
    }
}

// `rsaBits` 0: an EC key on P-256.
EVP_PKEY* newKey(int rsaBits = 0)
{
    EVP_PKEY* key = rsaBits > 0 ? EVP_RSA_gen(static_cast<unsigned int>(rsaBits)) : EVP_EC_gen("P-256");
    check(key != nullptr, "key");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX context;
    // The context supplies the certificates that values such as "hash" and "keyid:always" are
    // computed from, so the subject's public key must already be set.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    // X509_add_ext stores a copy, at the end of the list for -1, which is why the extension is
    // freed here.
    check(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1, "extension");
    X509_EXTENSION_free(extension);
}

// `issuer` null: self-signed.
X509* newCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, long serial, const CertificateTerms& terms = {})
{
    X509* certificate = X509_new();
    check(certificate != nullptr, "certificate");
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Both times are offsets in seconds from now. The default terms give a start one hour ago and
    // an end 24 hours ahead; a negative validUntil gives a certificate that has already expired.
    X509_gmtime_adj(X509_getm_notBefore(certificate), terms.validFrom);
    X509_gmtime_adj(X509_getm_notAfter(certificate), terms.validUntil);
    X509_set_pubkey(certificate, key);
    // This points into the certificate, so the entry added next changes its subject directly.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : name);
    return certificate;
}

void sign(X509* certificate, EVP_PKEY* issuerKey, const std::string& digest = "SHA256")
{
    // An unknown digest name gives null and is reported as a signature failure.
    const EVP_MD* algorithm = EVP_get_digestbyname(digest.c_str());
    check(algorithm != nullptr && X509_sign(certificate, issuerKey, algorithm) > 0, "signature");
}

void addAuthorityExtensions(X509* authority, X509* issuer)
{
    addExtension(authority, issuer, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(authority, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    // The key identifier is needed on each authority, because certificates issued under it refer
    // to it with "keyid:always".
    addExtension(authority, issuer, NID_subject_key_identifier, "hash");
}

} // namespace

struct TestCertificates::Private {
    EVP_PKEY* authorityKey = nullptr;
    X509* authority = nullptr;
    std::vector<Identity> issued;
    // The next serial number this authority hands out. A root takes 1 for itself, so its first
    // issued certificate gets 2. An intermediate takes its own number from its issuer and starts
    // again at 1 for what it issues, as serials need to be unique only per issuer.
    long serial = 1;

    ~Private()
    {
        for (const auto& identity : issued) {
            X509_free(identity.certificate);
            EVP_PKEY_free(identity.key);
        }
        X509_free(authority);
        EVP_PKEY_free(authorityKey);
    }
};

TestCertificates::TestCertificates()
    : d(std::make_unique<Private>())
{
    d->authorityKey = newKey();
    d->authority = newCertificate(d->authorityKey, "Checkout test authority", nullptr, d->serial++);
    // The root is its own issuer, so it is passed as both subject and issuer.
    addAuthorityExtensions(d->authority, d->authority);
    sign(d->authority, d->authorityKey);
}

TestCertificates::TestCertificates(Private& issuer)
    : d(std::make_unique<Private>())
{
    d->authorityKey = newKey();
    d->authority
        = newCertificate(d->authorityKey, "Checkout test intermediate authority", issuer.authority, issuer.serial++);
    addAuthorityExtensions(d->authority, issuer.authority);
    addExtension(d->authority, issuer.authority, NID_authority_key_identifier, "keyid:always");
    // Signed with the issuer's key, not the new one. Nothing here keeps a pointer to the issuer,
    // so the intermediate may outlive it.
    sign(d->authority, issuer.authorityKey);
}

// Defined here because the unique_ptr needs the complete Private to delete it.
TestCertificates::~TestCertificates() = default;

std::string TestCertificates::authorityPem() const
{
    BIO* memory = BIO_new(BIO_s_mem());
    check(memory != nullptr && PEM_write_bio_X509(memory, d->authority) == 1, "PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(memory, &data);
    // The data still belongs to the BIO, so it is copied before the BIO is freed.
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(memory);
    return pem;
}

X509* TestCertificates::authority() const { return d->authority; }

std::string TestCertificates::der(X509* certificate)
{
    // Starting from null makes i2d_X509 allocate the buffer, which is then ours to free.
    unsigned char* bytes = nullptr;
    const int size = i2d_X509(certificate, &bytes);
    check(size > 0, "DER");
    std::string encoded(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    OPENSSL_free(bytes);
    return encoded;
}

TestCertificates::Identity TestCertificates::issue(const std::string& subjectAltNames, const CertificateTerms& terms)
{
    Identity identity { nullptr, newKey(terms.rsaBits) };
    identity.certificate = newCertificate(identity.key, "checkout test server", d->authority, d->serial++, terms);
    // Recorded before the extensions are added, so that if a later step throws, for instance on a
    // malformed subjectAltNames, the pair is still freed with this object.
    d->issued.push_back(identity);
    addExtension(identity.certificate, d->authority, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(identity.certificate, d->authority, NID_key_usage, "critical,digitalSignature");
    addExtension(identity.certificate, d->authority, NID_ext_key_usage, terms.usage);
    addExtension(identity.certificate, d->authority, NID_subject_alt_name, subjectAltNames);
    addExtension(identity.certificate, d->authority, NID_authority_key_identifier, "keyid:always");
    sign(identity.certificate, d->authorityKey, terms.digest);
    return identity;
}

TestCertificates TestCertificates::intermediate() { return TestCertificates(*d); }

} // namespace tarnwick::platform::testing
