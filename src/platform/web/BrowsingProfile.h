#pragma once

// The browsing profile of the real web engine (internal to the platform layer).
#include <memory>

class QWebEngineProfile;

namespace tarnwick::platform {

// One private, off-the-record profile serves every page until the browsing is ended: no cookie, cache,
// storage or form entry reaches the disk, and the pages share one browser set-up instead of starting a
// new one each. Ending the browsing drops the cookies at once; the profile, with whatever the pages stored
// in it, goes with the last page still on it, and the next page starts on a fresh one. Main thread only.
class BrowsingProfile {
public:
    // The profile in use, made when there is none.
    static std::shared_ptr<QWebEngineProfile> current();
    // Whether `profile` is the one in use.
    static bool isCurrent(const QWebEngineProfile* profile);
    static void end();
};

} // namespace tarnwick::platform
