#include "platform/web/QtWebEngine.h"

#include "platform/web/SilentWebPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace tarnwick::platform {

namespace {
    std::string textOf(const QVariant& result)
    {
        const QJsonValue value = QJsonValue::fromVariant(result);
        if (value.isString())
            return value.toString().toStdString();
        if (value.isNull() || value.isUndefined())
            return {};
        // A JSON document holds only arrays and objects: write the value as the one element of an array.
        const QByteArray array = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2).toStdString();
    }
}

QtWebEngine::QtWebEngine()
    : profile_(std::make_unique<QWebEngineProfile>()) // no storage name: off the record
    , page_(std::make_unique<SilentWebPage>(profile_.get()))
    , view_(std::make_unique<QWebEngineView>())
{
    view_->setPage(page_.get());
    loading_ = QObject::connect(page_.get(), &QWebEnginePage::loadingChanged, page_.get(),
        [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
}

QtWebEngine::~QtWebEngine()
{
    QObject::disconnect(loading_);
}

std::unique_ptr<QWidget> QtWebEngine::takeWidget()
{
    return std::move(view_);
}

void QtWebEngine::loadHTMLString(const std::string& html)
{
    page_->setHtml(QString::fromStdString(html), QUrl(QStringLiteral("about:blank")));
}

std::string QtWebEngine::currentUrl() const
{
    return page_->url().toString(QUrl::FullyEncoded).toStdString();
}

void QtWebEngine::evaluateJavaScript(const std::string& script, EvaluationHandler handler)
{
    // The page answers every pending script, with no value, when it is destroyed.
    page_->runJavaScript(QString::fromStdString(script),
        [handler = std::move(handler)](const QVariant& result) { handler(textOf(result)); });
}

// The loading info's own address is not used: for a page loaded from a text it carries the whole text.
void QtWebEngine::loadingChanged(const QWebEngineLoadingInfo& info)
{
    auto* listener = this->listener();
    if (!listener)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        listener->engineDidStartLoad();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        listener->engineDidFinishLoad();
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        listener->engineDidFailLoad(info.errorString().toStdString());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        listener->engineDidFailLoad("The page load was stopped.");
        break;
    }
}

} // namespace tarnwick::platform
