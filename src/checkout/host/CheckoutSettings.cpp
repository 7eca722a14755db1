/*
 * Holds the process-wide checkout settings and passes changes on to the HTTP client, the web
 * engine and the storage location. A request is checked in full before anything is stored, so a
 * refused one leaves all of them as they were. The stored copy and the previous one are then
 * compared to decide which parts need renewing.
 */
#include "paywithtarnwick/CheckoutSettings.h"

#include "checkout/host/GatewayAddress.h"
#include "checkout/host/Logger.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/net/HttpClient.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/web/WebEngine.h"

#include <mutex>
#include <optional>

namespace tarnwick {

namespace {

// The refusal text in checked() states the limit as a literal 60, so the two have to change
// together.
constexpr double longestRequestDeadline = platform::HttpRequest::defaultDeadlineSeconds;

std::mutex& settingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

CheckoutSettings& inForce()
{
    static CheckoutSettings settings;
    return settings;
}

// The shared session and the bank's pages trust the bundle's authorities from now on; requests under way
// keep theirs.
void useCaBundle(const std::string& path)
{
    // With an empty path the transport keeps its default caBundle, and the web engine is given
    // that same value.
    platform::CurlHttpTransport::Settings transport;
    if (!path.empty())
        transport.caBundle = path;
    platform::HttpClient::shared().setTransport(std::make_shared<platform::CurlHttpTransport>(transport));
    platform::WebEngine::trustCaBundle(transport.caBundle);
}

// `settings` with both base addresses in the form they are used in, or nothing and why.
std::optional<CheckoutSettings> checked(CheckoutSettings settings, std::string& error)
{
    // Written so that a value that is no number fails too.
    if (!(settings.requestDeadlineSeconds > 0 && settings.requestDeadlineSeconds <= longestRequestDeadline)) {
        error = "The request deadline must be more than 0 and at most 60 seconds.";
        return std::nullopt;
    }
    // Works on the by-value copy, so the caller's settings stay untouched. The production address
    // comes first, so its fault is the one reported when both are bad.
    for (std::string* address : { &settings.productionBaseUrl, &settings.testBaseUrl }) {
        const auto usable = GatewayAddress::checked(*address, &error);
        if (!usable)
            return std::nullopt;
        *address = *usable;
    }
    return settings;
}

} // namespace

CheckoutSettings CheckoutSettings::current()
{
    std::lock_guard lock(settingsMutex());
    return inForce();
}

bool CheckoutSettings::apply(const CheckoutSettings& requested, std::string* error)
{
    std::string fault;
    const auto usable = checked(requested, fault);
    if (!usable) {
        Logger::logError("Settings", fault);
        // Written on refusal only; after a success the caller's text is unchanged.
        if (error)
            *error = fault;
        return false;
    }
    const CheckoutSettings& settings = *usable;
    CheckoutSettings previous;
    {
        // Reading the old settings and storing the new ones under one lock gives each apply the
        // settings it really replaced. The lock ends before the steps below, so current() can
        // already return the new settings while they run.
        std::lock_guard lock(settingsMutex());
        previous = inForce();
        inForce() = settings;
    }
    // Replacing the transport affects the shared client, so it is done only for a different
    // bundle. The first apply compares with default-constructed settings.
    if (previous.caBundlePath != settings.caBundlePath)
        useCaBundle(settings.caBundlePath);
    platform::HttpClient::shared().setDeadline(settings.requestDeadlineSeconds);
    if (previous.dataFolder == settings.dataFolder)
        return true;
    // An empty folder means the standard location, so going back to it needs a reset and not an
    // empty path.
    if (settings.dataFolder.empty())
        platform::StorageLocation::reset();
    else
        platform::StorageLocation::setFolder(settings.dataFolder);
    return true;
}

} // namespace tarnwick
