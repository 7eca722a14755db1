#pragma once

// A web page that keeps its pages' console to itself (internal to the platform layer): bank and
// gateway pages handle card fields, and nothing of theirs may reach the application's output.
#include <QWebEnginePage>

namespace tarnwick::platform {

class SilentWebPage final : public QWebEnginePage {
public:
    explicit SilentWebPage(QWebEngineProfile* profile);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
        const QString& source) override;
};

} // namespace tarnwick::platform
