#pragma once

#include <string>

namespace tarnwick::platform {

class WebView;

// What a web view tells its delegate: always later, from the main queue, never from inside the engine.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;

    virtual void webViewDidStartLoad(WebView&) { }
    // A page finished loading; the web view's `currentUrl()` is its address.
    virtual void webViewDidFinishLoad(WebView&) { }
    // The page could not be loaded (see WebEngine::Listener), or did not load in time; `error` says why.
    // Stopped and replaced loads and frames inside the page are never reported.
    virtual void didFailLoadWithError(WebView&, const std::string&) { }
    // The page's renderer process is gone (crashed, killed or ended): the page is dead; `reason` says why.
    virtual void webContentProcessDidTerminate(WebView&, const std::string&) { }
};

} // namespace tarnwick::platform
