#pragma once

#include "platform/dispatch/Timer.h"
#include "platform/ui/View.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebViewDelegate.h"

#include <functional>
#include <memory>
#include <string>

namespace tarnwick::platform {

// A view that shows web pages through a browser engine. Like every view it is created with
// std::make_shared; its delegate is held weakly, and neither the delegate nor a script's completion
// is called once the web view is gone. A page load that has not ended within the HTTP client's
// deadline (HttpClient::shared().deadline(), counted from the load's start) is stopped and reported
// as a failed load; a late report of that load is ignored, so that each load ends once.
class WebView : public View, private WebEngine::Listener {
public:
    using EvaluationHandler = WebEngine::EvaluationHandler;

    // On the engine that WebEngine::make() gives (the real one unless a test installed another).
    explicit WebView(Rect frame = {});
    // On `engine`, which must not be null.
    WebView(std::unique_ptr<WebEngine> engine, Rect frame = {});
    ~WebView() override;

    std::weak_ptr<WebViewDelegate> delegate() const;
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate);

    // Loads `html` as a page with the address "about:blank" (no base address of a server).
    void loadHTMLString(const std::string& html);
    // The address of the current page as absolute text, or empty when there is none.
    std::string currentUrl() const;
    // Runs `script` in the current page and hands its result as text to `completion` on the main queue.
    void evaluateJavaScript(const std::string& script, EvaluationHandler completion);

    WebEngine& engine() const;

    // A keyboard stop: Tab goes on into the page, through its links and buttons, and out again.
    bool canBecomeFocused() const override { return true; }

private:
    void engineDidStartLoad() override;
    void engineDidFinishLoad() override;
    void engineDidFailLoad(const std::string& error) override;
    void engineRenderProcessDidTerminate(const std::string& reason) override;
    void tellDelegate(std::function<void(WebViewDelegate&, WebView&)> message);
    void startLoadDeadline();
    // Ends the deadline of the load in progress; false when that load already ran out of time.
    bool endLoadDeadline();
    void loadDidRunOutOfTime(double seconds);

    std::unique_ptr<WebEngine> engine_;
    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<Timer> loadDeadline_;
    bool loadRanOutOfTime_ = false;
};

} // namespace tarnwick::platform
