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
    // A page could not be loaded, or its load was stopped; `error` says why.
    virtual void didFailLoadWithError(WebView&, const std::string&) { }
};

} // namespace tarnwick::platform
