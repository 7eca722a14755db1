#pragma once

#include "platform/web/WebEngine.h"

#include <map>
#include <string>
#include <vector>

namespace tarnwick::platform::testing {

// A web engine whose pages are played by the test: it records what the web view asked of it, reports
// the page loads the test simulates and answers scripts, on the main queue, with the results the test set.
class ScriptedWebEngine final : public WebEngine {
public:
    // While it lives, every web view created without an engine of its own gets a new scripted one
    // (reach it through the web view's engine()); the maker installed before comes back after.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Maker previous_;
    };

    ScriptedWebEngine();
    ~ScriptedWebEngine() override;

    std::unique_ptr<QWidget> takeWidget() override;
    void loadHTMLString(const std::string& html) override;
    std::string currentUrl() const override;
    void evaluateJavaScript(const std::string& script, EvaluationHandler handler) override;
    void stop() override;

    // What the web view asked for, in order.
    const std::vector<std::string>& loadedHTML() const;
    const std::vector<std::string>& evaluatedScripts() const;
    // How often the web view stopped a load.
    int stopCount() const;

    // The result that `script` gives from now on; a script with no result set gives the empty text,
    // as one that fails in a page does.
    void setScriptResult(const std::string& script, std::string result);
    // A page at `url` starts loading, becomes the current page and finishes loading.
    void finishLoad(const std::string& url);
    // A page at `url` starts loading and becomes the current page; it has not finished.
    void startLoad(const std::string& url);
    // The load started last finishes (also one that was stopped: a late report, as a real engine may send).
    void finishStartedLoad();
    // A page at `url` starts loading and fails with `error`; as a real engine does, it then shows
    // an error page under that address.
    void failLoad(const std::string& url, const std::string& error);
    // The page's renderer process goes away for `reason`; the address stays.
    void terminateRenderProcess(const std::string& reason);

private:
    std::unique_ptr<QWidget> widget_;
    std::string currentUrl_;
    std::vector<std::string> loadedHTML_;
    std::vector<std::string> evaluatedScripts_;
    std::map<std::string, std::string> scriptResults_;
    int stopCount_ = 0;
};

} // namespace tarnwick::platform::testing
