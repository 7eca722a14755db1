#include "platform/net/QtHttpTransport.h"

#include "platform/dispatch/TeardownAnchor.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/SystemAuthorities.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <variant>

namespace tarnwick::platform {

namespace {

QByteArray bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// Milliseconds of a time limit, the default one for a limit that is not above 0, at most what a Qt timer takes.
int milliseconds(double seconds, double defaultSeconds)
{
    const double limit = seconds > 0 ? seconds : defaultSeconds;
    return static_cast<int>(std::min(std::ceil(limit * 1000.0), static_cast<double>(INT_MAX)));
}

QNetworkRequest toQt(const HttpRequest& request, const std::optional<QSslConfiguration>& tls)
{
    QNetworkRequest qt(QUrl(QString::fromStdString(request.url.text()), QUrl::StrictMode));
    for (const auto& [field, value] : request.headers) {
        qt.setRawHeader(bytes(field), bytes(value));
    }
    qt.setTransferTimeout(milliseconds(request.timeoutSeconds, HttpRequest::defaultTimeoutSeconds));
    if (tls)
        qt.setSslConfiguration(*tls);
    qt.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return qt;
}

// A request body that is never rewound. Qt's HTTP/1 layer sends a request again by itself, whatever
// its method, when the peer closes the connection before a byte of reply; it rewinds the body first,
// and a body that cannot be rewound ends the reply with an error instead. Every request carries one
// (empty for GET), so no request is ever sent twice. Redirects are followed here, with a new body, so
// Qt never needs to rewind one.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray content)
        : content_(std::move(content))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered); // nothing read ahead survives a rewind
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return content_.size() - position_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, content_.size() - position_);
        std::memcpy(data, content_.constData() + position_, static_cast<std::size_t>(count));
        position_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray content_;
    qint64 position_ = 0;
};

QNetworkReply* send(
    QNetworkAccessManager& manager, const HttpRequest& request, const std::optional<QSslConfiguration>& tls)
{
    auto qt = toQt(request, tls);
    auto* body = new OneShotBody(bytes(request.body));
    // Read straight from the body rather than from a copy Qt could rewind.
    qt.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    qt.setHeader(QNetworkRequest::ContentLengthHeader, body->bytesAvailable());
    auto* reply = manager.sendCustomRequest(qt, bytes(request.method), body);
    body->setParent(reply);
    return reply;
}

constexpr int maxRedirects = 20;

// Where an answer leads: nowhere (it is the outcome), to the next request, or to a refusal.
using Hop = std::variant<std::monostate, HttpRequest, HttpResponse>;

// The hop a redirecting answer asks for, followed as browsers do: 303, and 301 or 302 after a POST,
// go on as a GET without the body; 307 and 308 repeat the method and the body. A redirect never
// leaves https.
Hop redirection(const QNetworkReply& reply, const HttpRequest& sent, int hopsLeft)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if ((status < 301 || status > 303) && status != 307 && status != 308)
        return {};
    if (location.isEmpty())
        return {};
    if (hopsLeft <= 0)
        return HttpResponse::failure("Too many redirects");
    const auto target = Url::parse(reply.url().resolved(location).toString(QUrl::FullyEncoded).toStdString());
    if (!target || !target->isHttp())
        return HttpResponse::unsupportedUrl();
    if (sent.url.scheme() == "https" && target->scheme() != "https")
        return HttpResponse::failure("A redirect from https to " + target->scheme() + " was refused");
    const bool asGet = status == 303 || (status != 307 && status != 308 && sent.method == "POST");
    HttpRequest next(*target, asGet && sent.method != "HEAD" ? "GET" : sent.method);
    next.headers = sent.headers;
    next.timeoutSeconds = sent.timeoutSeconds;
    next.maxBodyBytes = sent.maxBodyBytes;
    next.lane = sent.lane;
    if (asGet) {
        std::erase_if(next.headers, [](const auto& header) {
            return QString::fromStdString(header.first).compare("Content-Type", Qt::CaseInsensitive) == 0;
        });
    } else {
        next.body = sent.body;
    }
    return next;
}

bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    // Qt reports 4xx/5xx answers as errors; for the caller they are answers with a body.
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

// The body of one reply as it arrives, cut off past a size limit (at once when the reply announces
// more) and at the request's deadline.
class Exchange {
public:
    Exchange(QNetworkReply* reply, std::size_t maxBytes, QDeadlineTimer deadline, QtHttpTransport::HeldProbe onHeld)
        : reply_(reply)
        , maxBytes_(maxBytes)
        , onHeld_(std::move(onHeld))
    {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { announced(); });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { take(); });
        const auto left = static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX));
        QTimer::singleShot(left, Qt::PreciseTimer, reply, [this] { expire(); });
    }

    HttpResponse outcome()
    {
        take();
        if (tooLarge_) {
            return HttpResponse::tooLarge(maxBytes_);
        }
        // Whatever Qt said of the reply before, its body is cut short.
        if (expired_) {
            return HttpResponse::timedOut();
        }
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const auto error = reply_->error();
        if (error == QNetworkReply::NoError || (status >= 400 && isHttpStatusError(error))) {
            return HttpResponse::answer(status, body_.toStdString());
        }
        // Nothing else aborts a reply: a cancel is the transfer time-out.
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
            return HttpResponse::timedOut();
        }
        // Qt's word for a body it could not decode (corrupt, or inflating far past its compressed size, as a
        // compression bomb does), with an empty reason.
        if (error == QNetworkReply::UnknownContentError) {
            return HttpResponse::failure(
                "The reply's compressed body could not be inflated: it is corrupt or would inflate past a safe size.");
        }
        // Qt's "unknown error" when it may not send the body again: the peer closed before a full reply.
        if (error == QNetworkReply::ContentReSendError) {
            return HttpResponse::failure("Connection closed before a complete reply");
        }
        return HttpResponse::failure(reply_->errorString().toStdString());
    }

private:
    void announced()
    {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (!tooLarge_ && length.isValid() && length.toULongLong() > maxBytes_)
            refuse();
    }

    void take()
    {
        if (tooLarge_ || !reply_->isOpen()) {
            return;
        }
        const auto held = static_cast<std::size_t>(body_.size() + reply_->bytesAvailable());
        if (onHeld_)
            onHeld_(held);
        // What would pass the cap is refused before it is taken, so the body never grows past it.
        if (held > maxBytes_) {
            refuse();
            return;
        }
        body_ += reply_->readAll();
    }

    void refuse()
    {
        tooLarge_ = true;
        body_ = QByteArray();
        reply_->abort();
    }

    void expire()
    {
        if (!reply_->isRunning())
            return;
        expired_ = true;
        reply_->abort();
    }

    QNetworkReply* reply_;
    std::size_t maxBytes_;
    QtHttpTransport::HeldProbe onHeld_;
    QByteArray body_;
    bool tooLarge_ = false;
    bool expired_ = false;
};

// How a transport's exchanges go, shared by every thread of them: which authorities they trust, and who
// is told what their replies hold.
class Policy {
public:
    explicit Policy(QtHttpTransport::Settings settings)
        : onHeld(std::move(settings.onHeld))
    {
        if (!settings.caBundle)
            return;
        const std::string path = settings.caBundle->string();
        bundle_ = QSslCertificate::fromPath(QString::fromStdString(path), QSsl::Pem);
        if (bundle_.isEmpty())
            settingsError_ = "The CA bundle " + path + " could not be read or holds no certificate.";
    }

    // Why `request` may not be sent, or nothing.
    std::optional<HttpResponse> refusal(const HttpRequest& request) const
    {
        if (settingsError_) {
            return HttpResponse::failure(*settingsError_);
        }
        if (!request.url.isHttp()) {
            return HttpResponse::unsupportedUrl();
        }
        return std::nullopt;
    }

    // The TLS settings of an https request; nothing for http. Made for the first https request: setting
    // TLS up takes milliseconds that a transport used only for http never needs.
    std::optional<QSslConfiguration> tlsFor(const HttpRequest& request)
    {
        if (request.url.scheme() != "https")
            return std::nullopt;
        std::lock_guard lock(mutex_);
        if (!tls_) {
            tls_ = QSslConfiguration::defaultConfiguration();
            tls_->setPeerVerifyMode(QSslSocket::VerifyPeer);
            // Setting the list replaces the system's authorities, so they are listed too.
            if (!bundle_.isEmpty())
                tls_->setCaCertificates(SystemAuthorities::list() + bundle_);
        }
        return tls_;
    }

    const QtHttpTransport::HeldProbe onHeld;

private:
    QList<QSslCertificate> bundle_;
    std::optional<std::string> settingsError_;
    std::mutex mutex_;
    std::optional<QSslConfiguration> tls_;
};

// The lane's manager on the network thread, made on first use; each has its own connections.
QNetworkAccessManager& managerFor(QObject& context, HttpRequest::Lane lane)
{
    const QString name = lane == HttpRequest::Lane::exchange ? "exchange" : "download";
    auto* manager = context.findChild<QNetworkAccessManager*>(name, Qt::FindDirectChildrenOnly);
    if (!manager) {
        manager = new QNetworkAccessManager(&context);
        manager->setObjectName(name);
    }
    return *manager;
}

// Sends `request` (a hop of the exchange that started with `deadline`) and reports its outcome. Runs on the
// network thread, and so does all that follows from it.
void hop(QObject& context, const std::shared_ptr<Policy>& policy, const HttpRequest& request, QDeadlineTimer deadline,
    int hopsLeft, const NetworkThread::Report& report)
{
    if (auto refused = policy->refusal(request)) {
        report(std::move(*refused));
        return;
    }
    if (deadline.hasExpired()) {
        report(HttpResponse::timedOut());
        return;
    }
    auto* reply = send(managerFor(context, request.lane), request, policy->tlsFor(request));
    auto exchange = std::make_shared<Exchange>(reply, request.maxBodyBytes, deadline, policy->onHeld);
    // The reply hangs from the context, so the reference outlives it.
    QObject::connect(reply, &QNetworkReply::finished, reply,
        [&context, reply, exchange, policy, request, deadline, hopsLeft, report] {
            reply->deleteLater();
            auto next = redirection(*reply, request, hopsLeft);
            if (auto* redirected = std::get_if<HttpRequest>(&next))
                return hop(context, policy, *redirected, deadline, hopsLeft - 1, report);
            if (auto* refused = std::get_if<HttpResponse>(&next))
                return report(std::move(*refused));
            report(exchange->outcome());
        });
}

} // namespace

struct QtHttpTransport::Private {
    std::shared_ptr<Policy> policy;
    // Made on the first request that goes out; it ends with the application, before the widgets, and
    // with the replies still open the completions they would run.
    QPointer<NetworkThread> network;

    ~Private()
    {
        if (network && QThread::currentThread() == network->thread()) {
            delete network;
        } else if (network) {
            network->deleteLater();
        }
    }

    // Sends `request` on the network thread. On the main thread.
    void begin(HttpRequest request, Done done, QDeadlineTimer deadline)
    {
        if (auto refused = policy->refusal(request)) {
            done(std::move(*refused));
            return;
        }
        if (!network) {
            auto* anchor = TeardownAnchor::object();
            // The application is ending: nothing goes out any more.
            if (anchor == nullptr)
                return;
            network = new NetworkThread(anchor);
        }
        network->run(std::move(done), [policy = policy, request = std::move(request), deadline](QObject& context, NetworkThread::Report report) {
            hop(context, policy, request, deadline, maxRedirects, report);
        });
    }
};

QtHttpTransport::QtHttpTransport(Settings settings)
    : d(std::make_shared<Private>())
{
    d->policy = std::make_shared<Policy>(std::move(settings));
}

QtHttpTransport::~QtHttpTransport() = default;

void QtHttpTransport::start(HttpRequest request, Done done)
{
    auto* application = QCoreApplication::instance();
    if (application == nullptr) {
        done(HttpResponse::failure("The network cannot be used without a running application."));
        return;
    }
    // The deadline runs from now, whichever thread asks, through every redirect.
    const QDeadlineTimer deadline(milliseconds(request.deadlineSeconds, HttpRequest::defaultDeadlineSeconds), Qt::PreciseTimer);
    auto begin = [self = std::weak_ptr<Private>(d), request = std::move(request), done = std::move(done), deadline]() mutable {
        if (auto alive = self.lock()) {
            alive->begin(std::move(request), std::move(done), deadline);
        }
    };
    if (QThread::currentThread() == application->thread()) {
        begin();
    } else {
        TeardownAnchor::post(std::move(begin));
    }
}

} // namespace tarnwick::platform
