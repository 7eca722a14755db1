#pragma once

// The real browser engine on QtWebEngine (internal to the platform layer).
#include "platform/web/WebEngine.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

namespace tarnwick::platform {

class SilentWebPage;

// Engines browse in the shared off-the-record profile (see BrowsingProfile). Certificate errors are
// refused, but for a chain the CA bundle vouches for (see BundleTrust), and the pages' console messages
// are dropped.
class QtWebEngine final : public WebEngine {
public:
    QtWebEngine();
    ~QtWebEngine() override;

    // The engine made ready by prepare() when it is on the profile in use, else a new one.
    static std::unique_ptr<QtWebEngine> take();
    // Starts the browser, then readies an engine with its page, then its view in `screen`'s window (or,
    // without one, the page alone) and a blank page in it, one step per main-queue turn; each step only
    // while `wanted` says so.
    static void prepare(QPointer<QWidget> screen, std::function<bool()> wanted);
    // Ends the browsing: the ready engine goes with the profile it is on.
    static void endBrowsing();

    std::unique_ptr<QWidget> takeWidget() override;
    void loadHTMLString(const std::string& html) override;
    std::string currentUrl() const override;
    void evaluateJavaScript(const std::string& script, EvaluationHandler handler) override;
    void stop() override;

private:
    // Shows the view in `screen`'s place, beneath everything in its window and taking no input.
    void standBy(QWidget& screen);
    // Loads a blank page that nobody is told of, so that the page's process has a document ready.
    void warmUp();
    void endWarmUp();
    void loadingChanged(const QWebEngineLoadingInfo& info);

    // Declared in this order so that the page goes before its profile.
    std::shared_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<SilentWebPage> page_;
    // The view made ahead, until takeWidget() hands it on; its window deletes it if it goes first.
    QPointer<QWebEngineView> view_;
    QMetaObject::Connection loading_;
    QMetaObject::Connection terminated_;
    // From the blank page's start until its load has ended.
    bool warmingUp_ = false;
    // The page asked for during the warm-up.
    std::optional<std::string> waiting_;
};

} // namespace tarnwick::platform
