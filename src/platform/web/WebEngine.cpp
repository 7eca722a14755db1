/*
 * Sends the static engine calls to an installed maker or to QtWebEngine; the maker sits in one
 * function-local static that is empty until install() fills it.
 */
#include "platform/web/WebEngine.h"

#include "platform/ui/View.h"
#include "platform/web/BundleTrust.h"
#include "platform/web/QtWebEngine.h"

#include <QWidget>

#include <utility>

namespace tarnwick::platform {

namespace {
    WebEngine::Maker& installedMaker()
    {
        static WebEngine::Maker maker;
        return maker;
    }
}

std::unique_ptr<WebEngine> WebEngine::make()
{
    if (const auto& maker = installedMaker())
        return maker();
    return QtWebEngine::take();
}

void WebEngine::prepare(const View& screen)
{
    // The condition is asked again at each later step, so a maker installed in the meantime stops
    // the preparation.
    QtWebEngine::prepare(screen.widget(), [] { return !installedMaker(); });
}

void WebEngine::endBrowsing()
{
    QtWebEngine::endBrowsing();
}

void WebEngine::trustCaBundle(const std::optional<std::filesystem::path>& bundle)
{
    BundleTrust::use(bundle);
    endBrowsing();
}

WebEngine::Maker WebEngine::install(Maker maker)
{
    return std::exchange(installedMaker(), std::move(maker));
}

} // namespace tarnwick::platform
