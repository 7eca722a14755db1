#include "platform/web/BrowsingProfile.h"

#include <QCoreApplication>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace tarnwick::platform {

namespace {

    std::shared_ptr<QWebEngineProfile>& inUse()
    {
        static std::shared_ptr<QWebEngineProfile> profile;
        return profile;
    }

    // A profile must go before the application: the application drops its hold as it closes.
    void releaseOnExit()
    {
        static const bool registered = [] {
            qAddPostRoutine([] { inUse().reset(); });
            return true;
        }();
        (void)registered;
    }

} // namespace

std::shared_ptr<QWebEngineProfile> BrowsingProfile::current()
{
    auto& profile = inUse();
    if (!profile) {
        releaseOnExit();
        profile = std::make_shared<QWebEngineProfile>(); // no storage name: off the record
    }
    return profile;
}

bool BrowsingProfile::isCurrent(const QWebEngineProfile* profile)
{
    return profile && profile == inUse().get();
}

void BrowsingProfile::end()
{
    const auto ended = std::move(inUse());
    inUse().reset();
    if (!ended)
        return;
    // Its HTTP cache is in memory and goes with it: the engine's clearing of caches would make an empty
    // shader cache on disk, in the host's data folder, to clear it.
    ended->cookieStore()->deleteAllCookies();
    ended->clearAllVisitedLinks();
}

} // namespace tarnwick::platform
