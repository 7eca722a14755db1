/*
 * Shows an engine's widget as a view and turns the engine's reports into delegate messages, each
 * sent through the main queue. A load's start arms a one-shot timer, which a finish, a failure or
 * the end of the page's process disarms; when it fires first, the view stops the engine and
 * reports the failure itself. Queued work and the timer hold the view weakly, so they lapse once
 * it is gone.
 */
#include "platform/web/WebView.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/HttpClient.h"

#include <QWidget>

#include <sstream>
#include <utility>

namespace tarnwick::platform {

WebView::WebView(Rect frame)
    : WebView(WebEngine::make(), frame)
{
}

// Bases are initialised before members, so the widget is taken from `engine` before the engine
// moves into engine_.
WebView::WebView(std::unique_ptr<WebEngine> engine, Rect frame)
    : View(engine->takeWidget().release(), frame)
    , engine_(std::move(engine))
{
    engine_->setListener(this);
}

WebView::~WebView()
{
    // The engine is a member and outlives this body, so it must forget its listener before the
    // view is torn down around it.
    engine_->setListener(nullptr);
    if (loadDeadline_)
        loadDeadline_->invalidate();
}

std::weak_ptr<WebViewDelegate> WebView::delegate() const
{
    return delegate_;
}

void WebView::setDelegate(std::weak_ptr<WebViewDelegate> delegate)
{
    delegate_ = std::move(delegate);
}

void WebView::loadHTMLString(const std::string& html)
{
    engine_->loadHTMLString(html);
}

std::string WebView::currentUrl() const
{
    return engine_->currentUrl();
}

void WebView::evaluateJavaScript(const std::string& script, EvaluationHandler completion)
{
    std::weak_ptr<View> weakSelf = weak_from_this();
    engine_->evaluateJavaScript(script, [weakSelf, completion = std::move(completion)](std::string result) {
        // The extra turn keeps the completion out of the engine's own call, and the view is
        // checked only then because it may go while the result waits.
        DispatchQueue::main().async([weakSelf, completion, result = std::move(result)] {
            if (weakSelf.lock())
                completion(result);
        });
    });
}

WebEngine& WebView::engine() const
{
    return *engine_;
}

void WebView::engineDidStartLoad()
{
    startLoadDeadline();
    tellDelegate([](WebViewDelegate& delegate, WebView& webView) { delegate.webViewDidStartLoad(webView); });
}

void WebView::engineDidFinishLoad()
{
    // With a deadline of 30 seconds, a finish reported at 31 stops here, since the delegate was
    // already sent the failure.
    if (!endLoadDeadline())
        return;
    tellDelegate([](WebViewDelegate& delegate, WebView& webView) { delegate.webViewDidFinishLoad(webView); });
}

void WebView::engineDidFailLoad(const std::string& error)
{
    if (!endLoadDeadline())
        return;
    tellDelegate(
        [error](WebViewDelegate& delegate, WebView& webView) { delegate.didFailLoadWithError(webView, error); });
}

void WebView::engineRenderProcessDidTerminate(const std::string& reason)
{
    // A dead page ends its load: the delegate hears of the termination alone.
    endLoadDeadline();
    tellDelegate([reason](WebViewDelegate& delegate, WebView& webView) {
        delegate.webContentProcessDidTerminate(webView, reason);
    });
}

// The delegate is looked up when the message is delivered, so that a delegate set or cleared in the
// meantime is the one that counts.
void WebView::tellDelegate(std::function<void(WebViewDelegate&, WebView&)> message)
{
    std::weak_ptr<View> weakSelf = weak_from_this();
    DispatchQueue::main().async([weakSelf, message = std::move(message)] {
        const auto self = std::static_pointer_cast<WebView>(weakSelf.lock());
        if (!self)
            return;
        if (const auto delegate = self->delegate_.lock())
            message(*delegate, *self);
    });
}

// A reply that trickles in, or never comes, would otherwise hold the page in its load for good.
void WebView::startLoadDeadline()
{
    // A load that starts before the former one has ended takes over the deadline, so two timers
    // never run at once.
    endLoadDeadline();
    loadRanOutOfTime_ = false;
    const double seconds = HttpClient::shared().deadline();
    std::weak_ptr<View> weakSelf = weak_from_this();
    loadDeadline_ = Timer::scheduledTimer(seconds, false, [weakSelf, seconds](Timer&) {
        if (const auto self = std::static_pointer_cast<WebView>(weakSelf.lock()))
            self->loadDidRunOutOfTime(seconds);
    });
}

bool WebView::endLoadDeadline()
{
    if (loadDeadline_)
        std::exchange(loadDeadline_, nullptr)->invalidate();
    return !loadRanOutOfTime_;
}

void WebView::loadDidRunOutOfTime(double seconds)
{
    loadDeadline_ = nullptr;
    // Set before stop(), so that a report the engine makes from inside that call is already
    // ignored.
    loadRanOutOfTime_ = true;
    engine_->stop();
    std::ostringstream error;
    // The classic locale keeps the number's form fixed: 2.5 is written "2.5", whatever the global
    // locale uses as its decimal mark.
    error.imbue(std::locale::classic());
    error << "The page did not load within " << seconds << " seconds.";
    tellDelegate([error = error.str()](WebViewDelegate& delegate, WebView& webView) {
        delegate.didFailLoadWithError(webView, error);
    });
}

} // namespace tarnwick::platform
