#include "paywithtarnwick/CheckoutSettings.h"

#include "platform/foundation/StorageLocation.h"
#include "platform/net/HttpClient.h"
#include "platform/net/QtHttpTransport.h"

#include <mutex>

namespace tarnwick {

namespace {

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

// The shared session trusts the bundle's authorities from now on; requests under way keep theirs.
void useCaBundle(const std::string& path)
{
    platform::QtHttpTransport::Settings transport;
    if (!path.empty())
        transport.caBundle = path;
    platform::HttpClient::shared().setTransport(std::make_shared<platform::QtHttpTransport>(transport));
}

} // namespace

CheckoutSettings CheckoutSettings::current()
{
    std::lock_guard lock(settingsMutex());
    return inForce();
}

void CheckoutSettings::apply(const CheckoutSettings& settings)
{
    CheckoutSettings previous;
    {
        std::lock_guard lock(settingsMutex());
        previous = inForce();
        inForce() = settings;
    }
    if (previous.caBundlePath != settings.caBundlePath)
        useCaBundle(settings.caBundlePath);
    if (previous.dataFolder == settings.dataFolder)
        return;
    if (settings.dataFolder.empty())
        platform::StorageLocation::reset();
    else
        platform::StorageLocation::setFolder(settings.dataFolder);
}

} // namespace tarnwick
