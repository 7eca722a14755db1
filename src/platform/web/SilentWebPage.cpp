/*
 * Builds pages on the caller's profile and swallows the console messages that Qt would otherwise
 * log.
 */
#include "platform/web/SilentWebPage.h"

namespace tarnwick::platform {

SilentWebPage::SilentWebPage(QWebEngineProfile* profile)
    : QWebEnginePage(profile)
{
}

void SilentWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) { }

} // namespace tarnwick::platform
