#pragma once

// Where pages go that must not be destroyed yet (internal to the platform layer): a page destroyed
// during its first load leaks inside the browser, so one let go while loading is kept, with the profile
// it browses in, until that load has ended, and deleted then.
#include <QWebEnginePage>

#include <cstddef>
#include <memory>

class QWebEngineProfile;

namespace tarnwick::platform {

class PageRetirement {
public:
    // Keeps `page` until its load ends (or its process does); the caller lets go of it.
    static void retire(std::unique_ptr<QWebEnginePage> page, std::shared_ptr<QWebEngineProfile> profile);
    // For the application's end: turns the event loop until every kept page is gone, at most `seconds`;
    // what is left after that is deleted as it stands.
    static void drain(double seconds);
    // How many pages are kept.
    static std::size_t kept();
};

} // namespace tarnwick::platform
