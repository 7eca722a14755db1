/*
 * Plays the part of a page engine by keeping records and calling the listener when the test says
 * so. What the web view asks for is recorded, and loading HTML reports nothing by itself. The load
 * methods notify the listener before they return, whereas script answers go through the main queue
 * and arrive only when that queue runs.
 */
#include "platform/testing/ScriptedWebEngine.h"

#include "platform/dispatch/DispatchQueue.h"

#include <QWidget>

namespace tarnwick::platform::testing {

ScriptedWebEngine::Scope::Scope()
    : previous_(WebEngine::install([] { return std::make_unique<ScriptedWebEngine>(); }))
{
}

ScriptedWebEngine::Scope::~Scope()
{
    // Scopes may nest when they end in reverse order, as each puts back the maker it found.
    WebEngine::install(std::move(previous_));
}

ScriptedWebEngine::ScriptedWebEngine()
    : widget_(std::make_unique<QWidget>())
{
}

ScriptedWebEngine::~ScriptedWebEngine() = default;

std::unique_ptr<QWidget> ScriptedWebEngine::takeWidget()
{
    // Ownership moves to the caller, so a second call gives null.
    return std::move(widget_);
}

void ScriptedWebEngine::loadHTMLString(const std::string& html)
{
    loadedHTML_.push_back(html);
}

std::string ScriptedWebEngine::currentUrl() const
{
    return currentUrl_;
}

void ScriptedWebEngine::evaluateJavaScript(const std::string& script, EvaluationHandler handler)
{
    evaluatedScripts_.push_back(script);
    // The result is looked up at the time of the call: a setScriptResult() made afterwards does
    // not alter an answer already queued.
    const auto found = scriptResults_.find(script);
    std::string result = found == scriptResults_.end() ? std::string() : found->second;
    // Like a real engine, the answer comes later and does not depend on the engine still being there.
    DispatchQueue::main().async([handler = std::move(handler), result = std::move(result)] { handler(result); });
}

void ScriptedWebEngine::stop()
{
    ++stopCount_;
}

const std::vector<std::string>& ScriptedWebEngine::loadedHTML() const
{
    return loadedHTML_;
}

const std::vector<std::string>& ScriptedWebEngine::evaluatedScripts() const
{
    return evaluatedScripts_;
}

int ScriptedWebEngine::stopCount() const
{
    return stopCount_;
}

void ScriptedWebEngine::setScriptResult(const std::string& script, std::string result)
{
    scriptResults_[script] = std::move(result);
}

void ScriptedWebEngine::finishLoad(const std::string& url)
{
    startLoad(url);
    finishStartedLoad();
}

void ScriptedWebEngine::startLoad(const std::string& url)
{
    // Set before the listener is told, so that a listener asking for currentUrl() during the call
    // gets the new page.
    currentUrl_ = url;
    if (auto* listener = this->listener())
        listener->engineDidStartLoad();
}

void ScriptedWebEngine::finishStartedLoad()
{
    // The listener is fetched again for each report, so finishLoad() respects a change made while
    // the start was being reported.
    if (auto* listener = this->listener())
        listener->engineDidFinishLoad();
}

void ScriptedWebEngine::failLoad(const std::string& url, const std::string& error)
{
    startLoad(url);
    if (auto* listener = this->listener())
        listener->engineDidFailLoad(error);
}

void ScriptedWebEngine::terminateRenderProcess(const std::string& reason)
{
    if (auto* listener = this->listener())
        listener->engineRenderProcessDidTerminate(reason);
}

} // namespace tarnwick::platform::testing
