#include "platform/net/CurlHttpTransport.h"

#include "platform/dispatch/TeardownAnchor.h"
#include "platform/net/CurlLane.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/PendingCompletions.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <array>
#include <climits>
#include <mutex>

namespace tarnwick::platform {

namespace {
    CurlTransfer::Clock::duration deadlineOf(const HttpRequest& request)
    {
        const double seconds = request.deadlineSeconds > 0 ? request.deadlineSeconds : HttpRequest::defaultDeadlineSeconds;
        return std::chrono::duration_cast<CurlTransfer::Clock::duration>(
            std::chrono::duration<double>(std::min(seconds, double(INT_MAX))));
    }
}

struct CurlHttpTransport::Private : std::enable_shared_from_this<Private> {
    std::shared_ptr<const CurlTransfer::Shared> shared;
    std::shared_ptr<PendingCompletions> completions = std::make_shared<PendingCompletions>();
    std::mutex mutex;
    // Made for the first request of each lane, on the main thread.
    std::array<std::unique_ptr<CurlLane>, 2> lanes;
    bool watchingTeardown = false;
    QMetaObject::Connection teardownWatch;
    bool ended = false;

    // Why `request` may not be sent, or nothing.
    std::optional<HttpResponse> refusal(const HttpRequest& request) const
    {
        if (const auto& error = shared->trust.bundle().error())
            return HttpResponse::failure(*error);
        if (!request.url.isHttp())
            return HttpResponse::unsupportedUrl();
        // A line break would end the field and start another the caller never set.
        const auto breaksLine = [](const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; };
        for (const auto& [field, value] : request.headers) {
            if (breaksLine(field) || breaksLine(value))
                return HttpResponse::failure("A header field of the request holds a line break.");
        }
        return std::nullopt;
    }

    // The lane `request` travels on; nothing once the transport or the application ended. On the main
    // thread, under the lock.
    CurlLane* laneFor(HttpRequest::Lane which)
    {
        if (!watchingTeardown) {
            auto* anchor = TeardownAnchor::object();
            if (anchor == nullptr)
                return nullptr; // the application is ending: nothing goes out any more
            // The requests under way end with the application, before its widgets.
            teardownWatch = QObject::connect(anchor, &QObject::destroyed, [alive = weak_from_this()] {
                if (auto self = alive.lock())
                    self->end();
            });
            watchingTeardown = true;
        }
        if (ended)
            return nullptr;
        auto& lane = lanes[which == HttpRequest::Lane::exchange ? 0 : 1];
        if (!lane)
            lane = std::make_unique<CurlLane>();
        return lane.get();
    }

    // Sends `request` on its lane. On the main thread.
    void begin(HttpRequest request, Done done, CurlTransfer::Clock::time_point deadline)
    {
        if (auto refused = refusal(request)) {
            done(std::move(*refused));
            return;
        }
        const auto which = request.lane;
        auto transfer = std::make_unique<CurlTransfer>(
            std::move(request), deadline, CurlTransfer::maxRedirects, shared, completions->keep(std::move(done)));
        // Handed over under the lock: the transport may end on another thread meanwhile, and its lanes
        // with it. Once it ended the transfer is dropped, its completion with it.
        std::lock_guard lock(mutex);
        if (auto* lane = laneFor(which))
            lane->add(std::move(transfer));
    }

    // Stops the lanes, dropping what they carry, and every completion still waiting.
    void end()
    {
        std::array<std::unique_ptr<CurlLane>, 2> stopping;
        {
            std::lock_guard lock(mutex);
            ended = true;
            stopping.swap(lanes);
            QObject::disconnect(teardownWatch);
        }
        for (auto& lane : stopping)
            lane.reset();
        completions->dropAll();
    }
};

CurlHttpTransport::CurlHttpTransport(Settings settings)
    : d(std::make_shared<Private>())
{
    d->shared = std::make_shared<const CurlTransfer::Shared>(
        settings.caBundle ? CaBundle(*settings.caBundle) : CaBundle(), std::move(settings.onHeld));
}

CurlHttpTransport::~CurlHttpTransport() { d->end(); }

void CurlHttpTransport::start(HttpRequest request, Done done)
{
    auto* application = QCoreApplication::instance();
    if (application == nullptr) {
        done(HttpResponse::failure("The network cannot be used without a running application."));
        return;
    }
    // The deadline runs from now, whichever thread asks, through every redirect.
    const auto deadline = CurlTransfer::Clock::now() + deadlineOf(request);
    if (QThread::currentThread() == application->thread()) {
        d->begin(std::move(request), std::move(done), deadline);
        return;
    }
    TeardownAnchor::post([self = std::weak_ptr<Private>(d), request = std::move(request), done = std::move(done), deadline]() mutable {
        if (auto alive = self.lock())
            alive->begin(std::move(request), std::move(done), deadline);
    });
}

} // namespace tarnwick::platform
