/*
 * Answers each certificate error on the spot from one shared check, which use replaces and answer
 * reads through vouched. A new bundle therefore counts from the next error on and leaves earlier
 * answers as they were. With no check set, the certificate is rejected.
 */
#include "platform/web/BundleTrust.h"

#include "platform/net/BundleChainCheck.h"

#include <QByteArray>
#include <QSslCertificate>
#include <QUrl>
#include <QWebEngineCertificateError>

#include <memory>
#include <string>
#include <vector>

namespace tarnwick::platform {

namespace {
    std::unique_ptr<const BundleChainCheck>& inUse()
    {
        static std::unique_ptr<const BundleChainCheck> check;
        return check;
    }

    std::vector<std::string> derOf(const QList<QSslCertificate>& chain)
    {
        std::vector<std::string> certificates;
        for (const auto& certificate : chain)
            certificates.push_back(certificate.toDer().toStdString());
        return certificates;
    }

    // Only an unknown authority is the bundle's to judge: any other error the engine found stands,
    // whatever the bundle says.
    bool vouched(const QWebEngineCertificateError& error)
    {
        const auto& check = inUse();
        // The order matters for cost: the chain is converted to DER only once a bundle is in use
        // and the error is an overridable unknown authority.
        return check && error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid
            && error.isOverridable()
            && check->vouchesFor(derOf(error.certificateChain()), error.url().host(QUrl::EncodeUnicode).toStdString());
    }
}

void BundleTrust::use(const std::optional<std::filesystem::path>& bundle)
{
    // The new check is built before the old one goes.
    inUse() = bundle ? std::make_unique<const BundleChainCheck>(*bundle) : nullptr;
}

void BundleTrust::answer(QWebEngineCertificateError error)
{
    if (vouched(error))
        error.acceptCertificate();
    else
        error.rejectCertificate();
}

} // namespace tarnwick::platform
