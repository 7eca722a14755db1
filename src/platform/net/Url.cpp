#include "platform/net/Url.h"

#include <QUrl>

namespace tarnwick::platform {

Url::Url(std::string text, std::string scheme, std::string host)
    : text_(std::move(text))
    , scheme_(std::move(scheme))
    , host_(std::move(host))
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
    return Url(std::string(text), url.scheme().toLower().toStdString(), url.host().toStdString());
}

bool Url::isHttp() const
{
    return (scheme_ == "http" || scheme_ == "https") && !host_.empty();
}

} // namespace tarnwick::platform
