/*
 * Parses an address once with Qt's strict parser and keeps its parts and two flags, so later
 * questions need no second parse.
 */
#include "platform/net/Url.h"

#include <QHostAddress>
#include <QUrl>

namespace tarnwick::platform {

namespace {

    bool namesOriginOnly(const QUrl& url)
    {
        return !url.host().isEmpty() && url.userInfo().isEmpty() && (url.path().isEmpty() || url.path() == "/")
            && !url.hasQuery() && !url.hasFragment();
    }

    bool isLoopbackHost(const QString& host)
    {
        // A host that is no literal address gives a null QHostAddress, which is not loopback; no
        // name is looked up.
        return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
    }

} // namespace

Url::Url(std::string text, std::string scheme, std::string host, bool origin, bool loopback)
    : text_(std::move(text))
    , scheme_(std::move(scheme))
    , host_(std::move(host))
    , origin_(origin)
    , loopback_(loopback)
{
}

std::optional<Url> Url::parse(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    const QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return Url(std::string(text), url.scheme().toLower().toStdString(), url.host().toStdString(), namesOriginOnly(url),
        isLoopbackHost(url.host()));
}

bool Url::isHttp() const
{
    // A relative reference such as "/a" parses but has no scheme, so it fails here.
    return (scheme_ == "http" || scheme_ == "https") && !host_.empty();
}

bool Url::carriesFormDataSafely() const
{
    return scheme_ == "https" || (scheme_ == "http" && loopback_);
}

} // namespace tarnwick::platform
