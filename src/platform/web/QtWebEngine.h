#pragma once

// The real browser engine on QtWebEngine (internal to the platform layer).
#include "platform/web/WebEngine.h"

#include <QMetaObject>

#include <memory>

class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

namespace tarnwick::platform {

class SilentWebPage;

// Each engine browses in a private, off-the-record profile of its own: no cookie, cache or form entry
// reaches the disk, and nothing survives the engine. Certificate errors are refused (the engine's
// default), and the pages' console messages are dropped.
class QtWebEngine final : public WebEngine {
public:
    QtWebEngine();
    ~QtWebEngine() override;

    std::unique_ptr<QWidget> takeWidget() override;
    void loadHTMLString(const std::string& html) override;
    std::string currentUrl() const override;
    void evaluateJavaScript(const std::string& script, EvaluationHandler handler) override;

private:
    void loadingChanged(const QWebEngineLoadingInfo& info);

    // Declared in this order so that the page goes before its profile, and the view (if never taken)
    // before both.
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<SilentWebPage> page_;
    std::unique_ptr<QWebEngineView> view_;
    QMetaObject::Connection loading_;
};

} // namespace tarnwick::platform
