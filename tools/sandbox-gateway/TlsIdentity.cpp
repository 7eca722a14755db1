/*
 * Builds a two-step certificate chain in memory: a self-signed CA, then a server certificate
 * signed with the CA's key. Everything is made in the constructor, which throws if a key, an
 * extension or a signature fails, so a finished object holds both certificates and both keys.
 * After that the object only hands out the server's pair and exports the CA certificate as PEM;
 * the CA's private key has no accessor.
 */
#include "TlsIdentity.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

namespace tarnwick::sandbox {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// Seven days, counted from the moment the certificate is made.
constexpr long validSeconds = 7L * 24 * 3600;

KeyPtr makeKey()
{
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key)
        throw std::runtime_error("sandbox: cannot generate a TLS key");
    return key;
}

// The context carries issuer and subject because "hash" and "keyid" are worked out from those
// certificates, so the subject's public key must be set before this runs. X509_add_ext stores a
// copy, which is why the extension is freed here.
void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        throw std::runtime_error("sandbox: bad certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

CertPtr makeCertificate(const char* commonName, long serial, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey)
{
    CertPtr cert(X509_new(), X509_free);
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour in the past lets a client whose clock runs slightly behind accept the
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), validSeconds);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
        reinterpret_cast<const unsigned char*>("Tarnwick sandbox"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
        -1, 0);
    // Without an issuer the certificate names itself as issuer, which makes it the self-signed CA;
    // the caller then passes the certificate's own key as issuerKey.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        // The key identifier is taken from the issuer's own subject key identifier, so the CA must
        // already carry that extension.
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        // Clients check the host they dialled against these entries, and an address needs an IP
        // entry, not a DNS one.
        addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    if (X509_sign(cert.get(), issuerKey, EVP_sha256()) <= 0)
        throw std::runtime_error("sandbox: cannot sign a certificate");
    return cert;
}

} // namespace

// Members are initialised in the order declared, and each certificate uses keys and certificates
// above it, so this order must stay.
struct TlsIdentity::Private {
    KeyPtr caKey = makeKey();
    CertPtr caCert = makeCertificate("Tarnwick sandbox CA", 1, caKey.get(), nullptr, caKey.get());
    KeyPtr serverKey = makeKey();
    CertPtr serverCert = makeCertificate("127.0.0.1", 2, serverKey.get(), caCert.get(), caKey.get());
};

TlsIdentity::TlsIdentity()
    : d(std::make_unique<Private>())
{
}

TlsIdentity::~TlsIdentity() = default;

std::string TlsIdentity::caCertificatePem() const
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), d->caCert.get());
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no closing zero; the string copies it
    // by length before the BIO is freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

bool TlsIdentity::writeCaCertificate(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << caCertificatePem();
    // Flushing first brings out errors that buffering would hide, such as a full disk. A failed
    // open also ends up here as false.
    return static_cast<bool>(out.flush());
}

X509* TlsIdentity::serverCertificate() const { return d->serverCert.get(); }

EVP_PKEY* TlsIdentity::serverKey() const { return d->serverKey.get(); }

} // namespace tarnwick::sandbox
