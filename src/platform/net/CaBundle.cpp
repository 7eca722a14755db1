#include "platform/net/CaBundle.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace tarnwick::platform {

void CaBundle::Free::operator()(X509* certificate) const { X509_free(certificate); }

CaBundle::CaBundle(const std::filesystem::path& path)
{
    if (BIO* file = BIO_new_file(path.c_str(), "r")) {
        while (X509* certificate = PEM_read_bio_X509(file, nullptr, nullptr, nullptr))
            certificates_.emplace_back(certificate);
        BIO_free(file);
    }
    // The end of the file is reported as an error too; none of it may linger for the next caller.
    ERR_clear_error();
    if (certificates_.empty())
        error_ = "The CA bundle " + path.string() + " could not be read or holds no certificate.";
}

void CaBundle::addTo(SSL_CTX& context) const
{
    X509_STORE* store = SSL_CTX_get_cert_store(&context);
    for (const auto& certificate : certificates_)
        X509_STORE_add_cert(store, certificate.get()); // one the store holds already is no error
    ERR_clear_error();
}

void CaBundle::addTo(X509_STORE& store) const
{
    for (const auto& certificate : certificates_)
        X509_STORE_add_cert(&store, certificate.get());
    ERR_clear_error();
}

} // namespace tarnwick::platform
