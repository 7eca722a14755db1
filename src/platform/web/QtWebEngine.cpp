#include "platform/web/QtWebEngine.h"

#include "platform/web/BrowsingProfile.h"
#include "platform/web/BundleTrust.h"
#include "platform/web/PageRetirement.h"
#include "platform/web/SilentWebPage.h"
#include "platform/dispatch/DispatchQueue.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>
#include <QVariant>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <utility>

namespace tarnwick::platform {

namespace {
    std::unique_ptr<QtWebEngine>& prepared()
    {
        static std::unique_ptr<QtWebEngine> engine;
        return engine;
    }

    // How many browsings have ended.
    unsigned& browsings()
    {
        static unsigned count = 0;
        return count;
    }

    // The ready engine goes before the application does (and before the profile it holds): when the
    // event loop ends, since its view can no longer be destroyed once the application is being torn
    // down (the web engine's widgets crash); an application that never ran the loop drops it later.
    void dropPreparedOnExit()
    {
        static const bool registered = [] {
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
                prepared().reset();
                PageRetirement::drain(3);
            });
            qAddPostRoutine([] { prepared().reset(); });
            return true;
        }();
        (void)registered;
    }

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

    // Net's own code for a load cut short by a stop or by the navigation that replaced it.
    constexpr int abortedLoad = -3;

    // What the host can read of a failed load: the engine's own text for the HTTP status domain is
    // a template fragment of its error page.
    std::string failureDescription(const QWebEngineLoadingInfo& info)
    {
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
            return "The server answered with HTTP status " + std::to_string(info.errorCode()) + " and no page.";
        if (!info.errorString().isEmpty())
            return info.errorString().toStdString();
        return "The page could not be loaded.";
    }

    std::string terminationReason(QWebEnginePage::RenderProcessTerminationStatus status)
    {
        switch (status) {
        case QWebEnginePage::NormalTerminationStatus:
            return "The page's renderer process ended.";
        case QWebEnginePage::AbnormalTerminationStatus:
            return "The page's renderer process ended abnormally.";
        case QWebEnginePage::CrashedTerminationStatus:
            return "The page's renderer process crashed.";
        case QWebEnginePage::KilledTerminationStatus:
            break;
        }
        return "The page's renderer process was killed.";
    }
}

QtWebEngine::QtWebEngine()
    : profile_(BrowsingProfile::current())
    , page_(std::make_unique<SilentWebPage>(profile_.get()))
{
    loading_ = QObject::connect(page_.get(), &QWebEnginePage::loadingChanged, page_.get(),
        [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
    QObject::connect(page_.get(), &QWebEnginePage::certificateError, page_.get(), &BundleTrust::answer);
    terminated_ = QObject::connect(page_.get(), &QWebEnginePage::renderProcessTerminated, page_.get(),
        [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (warmingUp_)
                return endWarmUp();
            if (auto* listener = this->listener())
                listener->engineRenderProcessDidTerminate(terminationReason(status));
        });
}

QtWebEngine::~QtWebEngine()
{
    // A view never taken goes before its page.
    delete view_.data();
    QObject::disconnect(loading_);
    QObject::disconnect(terminated_);
    if (warmingUp_)
        PageRetirement::retire(std::move(page_), profile_);
}

std::unique_ptr<QtWebEngine> QtWebEngine::take()
{
    auto& engine = prepared();
    if (engine && BrowsingProfile::isCurrent(engine->profile_.get()))
        return std::move(engine);
    return std::make_unique<QtWebEngine>();
}

// Starting the browser is the long step (a couple of hundred milliseconds on the first profile); the
// engine and its view follow on later turns so that no single turn holds the main thread longer.
void QtWebEngine::prepare(QPointer<QWidget> screen, std::function<bool()> wanted)
{
    // A browsing that ends meanwhile stops the steps still to come: nothing is readied for it any more.
    const auto stillWanted = [wanted = std::move(wanted), browsing = browsings()] {
        return browsings() == browsing && wanted();
    };
    // A moment later, so that the screen just shown paints first.
    DispatchQueue::main().asyncAfter(0.1, [screen, stillWanted] {
        if (!stillWanted())
            return;
        BrowsingProfile::current();
        DispatchQueue::main().async([screen, stillWanted] {
            if (!stillWanted() || (prepared() && BrowsingProfile::isCurrent(prepared()->profile_.get())))
                return;
            dropPreparedOnExit();
            prepared() = std::make_unique<QtWebEngine>();
            DispatchQueue::main().async([screen, stillWanted] {
                if (!stillWanted() || !prepared())
                    return;
                if (screen && screen->window() != screen)
                    prepared()->standBy(*screen);
                else
                    prepared()->page_->setVisible(true);
                prepared()->warmUp();
            });
        });
    });
}

// The first view of a page is costly to make, to size and to draw, and a visible page starts its
// process: all of that happens here, before the tap. The view lies where the next screen of the same
// window will most likely show its page, so that taking it costs no new drawing. It is never a window of
// its own (a hidden top-level view takes the active window and the keyboard from the host's window), and
// it stays disabled, out of the focus chain, until it is taken.
void QtWebEngine::standBy(QWidget& screen)
{
    auto* window = screen.window();
    view_ = new QWebEngineView(window);
    view_->setEnabled(false);
    view_->setPage(page_.get());
    view_->setGeometry(QRect(screen.mapTo(window, QPoint()), screen.size()));
    view_->lower();
    view_->show();
}

// The first document of a page's process costs the first page tens of milliseconds on a busy machine;
// the blank page pays it while the customer is still choosing.
void QtWebEngine::warmUp()
{
    warmingUp_ = true;
    page_->setHtml(QString());
}

// A page asked for meanwhile loads now: its loads are then its own from their start.
void QtWebEngine::endWarmUp()
{
    warmingUp_ = false;
    if (waiting_)
        loadHTMLString(*std::exchange(waiting_, std::nullopt));
}

void QtWebEngine::endBrowsing()
{
    ++browsings();
    prepared().reset();
    BrowsingProfile::end();
}

std::unique_ptr<QWidget> QtWebEngine::takeWidget()
{
    if (view_) {
        view_->setEnabled(true);
        return std::unique_ptr<QWidget>(view_.data());
    }
    auto view = std::make_unique<QWebEngineView>();
    view->setPage(page_.get());
    return view;
}

void QtWebEngine::loadHTMLString(const std::string& html)
{
    if (warmingUp_) {
        waiting_ = html;
        return;
    }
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

void QtWebEngine::stop()
{
    page_->triggerAction(QWebEnginePage::Stop);
}

// The page reports its main frame's loads only. The loading info's own address is not used: for a page
// loaded from a text it carries the whole text.
void QtWebEngine::loadingChanged(const QWebEngineLoadingInfo& info)
{
    if (warmingUp_) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            endWarmUp();
        return;
    }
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
        // A server's own page sent with an error status is a page like any other.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && !info.isErrorPage())
            listener->engineDidFinishLoad();
        else if (info.errorCode() != abortedLoad)
            listener->engineDidFailLoad(failureDescription(info));
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        break;
    }
}

} // namespace tarnwick::platform
