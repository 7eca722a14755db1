/*
 * Holds pages that are no longer wanted, each with its profile, in one shared list until their
 * loading ends. retire hooks a page's own signals to release, which queues its removal on the main
 * queue. drain waits a limited time for the list to empty and then clears it, and an exit routine
 * clears whatever is left when the application closes.
 */
#include "platform/web/PageRetirement.h"

#include "platform/dispatch/DispatchQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>

#include <algorithm>
#include <vector>

namespace tarnwick::platform {

namespace {

    struct Retiree {
        // Declared in this order so that the page goes before its profile.
        std::shared_ptr<QWebEngineProfile> profile;
        std::unique_ptr<QWebEnginePage> page;
    };

    std::vector<Retiree>& retirees()
    {
        static std::vector<Retiree> kept;
        return kept;
    }

    // Deleted on a later turn: the page is still sending the signal that ends its load.
    void release(const QWebEnginePage* page)
    {
        DispatchQueue::main().async([page] {
            auto& kept = retirees();
            // Matched by address without touching the page: one page may queue several releases,
            // and a later one need not find it here.
            kept.erase(std::remove_if(kept.begin(), kept.end(), [page](const Retiree& r) { return r.page.get() == page; }),
                kept.end());
        });
    }

    // The pages must go before the application and its browser do.
    void releaseAllOnExit()
    {
        static const bool registered = [] {
            qAddPostRoutine([] { retirees().clear(); });
            return true;
        }();
        (void)registered;
    }

} // namespace

void PageRetirement::retire(std::unique_ptr<QWebEnginePage> page, std::shared_ptr<QWebEngineProfile> profile)
{
    releaseAllOnExit();
    // Taken now because the page is moved into the list below.
    const QWebEnginePage* raw = page.get();
    QObject::connect(page.get(), &QWebEnginePage::loadingChanged, page.get(), [raw](const QWebEngineLoadingInfo& info) {
        // Any status but started ends the load, be it success, failure or a stop.
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            release(raw);
    });
    QObject::connect(page.get(), &QWebEnginePage::renderProcessTerminated, page.get(), [raw] { release(raw); });
    retirees().push_back({ std::move(profile), std::move(page) });
}

void PageRetirement::drain(double seconds)
{
    if (!retirees().empty()) {
        const QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
        QEventLoop loop;
        QTimer check;
        // The nested loop keeps events flowing while this looks at the list every 10 ms.
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (retirees().empty() || deadline.hasExpired())
                loop.quit();
        });
        check.start(10);
        loop.exec();
    }
    // Pages still loading at the deadline are destroyed here.
    retirees().clear();
}

std::size_t PageRetirement::kept()
{
    return retirees().size();
}

} // namespace tarnwick::platform
