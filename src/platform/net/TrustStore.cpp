#include "platform/net/TrustStore.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace tarnwick::platform {

namespace {

    X509_STORE* load(const CaBundle& bundle, TrustStore::StoreMaker newStore)
    {
        X509_STORE* store = newStore();
        if (store == nullptr)
            return nullptr;
        // The system's file is read whole here; its directory is searched by subject as chains are built.
        // Either may be missing: then it trusts nothing.
        X509_STORE_set_default_paths(store);
        bundle.addTo(*store);
        // As libcurl sets up the stores it loads: trusted issuers are tried first, and an intermediate
        // authority the host's bundle holds ends a chain as a root would.
        X509_STORE_set_flags(store, X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
        ERR_clear_error();
        return store;
    }

} // namespace

TrustStore::TrustStore(CaBundle bundle, StoreMaker newStore)
    : bundle_(std::move(bundle))
    , newStore_(newStore)
{
}

TrustStore::~TrustStore() { X509_STORE_free(store_); }

bool TrustStore::trustIn(SSL_CTX& context) const
{
    std::call_once(loading_, [this] { store_ = load(bundle_, newStore_); });
    if (store_ == nullptr)
        return false;
    SSL_CTX_set1_cert_store(&context, store_);
    return true;
}

} // namespace tarnwick::platform
