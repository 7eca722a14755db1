/*
 * Runs a web view on a scripted engine under virtual time, so page loads, crashes and deadlines
 * happen exactly when a test says. Engine events only queue reports, and advancing the time or
 * running until idle delivers them to the delegate, whose log the tests compare. The deadline
 * fixture shortens the HTTP client's shared deadline to five seconds and puts it back afterwards.
 * Further tests cover script results and the replaceable maker of engines.
 */
#include "platform/net/HttpClient.h"
#include "platform/testing/ScriptedWebEngine.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/web/WebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ScriptedWebEngine;
using tarnwick::platform::testing::VirtualTime;

namespace {

using Log = std::vector<std::string>;

// Writes every message it gets, with the address the web view shows at that moment.
class RecordingDelegate final : public WebViewDelegate {
public:
    explicit RecordingDelegate(Log& log)
        : log_(log)
    {
    }

    // The address is read on delivery, not when the engine raised the event, so the log also shows
    // whether the web view's address matches the report.
    void webViewDidStartLoad(WebView& webView) override { log_.push_back("start " + webView.currentUrl()); }
    void webViewDidFinishLoad(WebView& webView) override { log_.push_back("finish " + webView.currentUrl()); }
    void didFailLoadWithError(WebView& webView, const std::string& error) override
    {
        log_.push_back("fail " + webView.currentUrl() + " " + error);
    }
    void webContentProcessDidTerminate(WebView& webView, const std::string& reason) override
    {
        log_.push_back("terminated " + webView.currentUrl() + " " + reason);
    }

private:
    Log& log_;
};

class WebViewTest : public ::testing::Test {
protected:
    WebViewTest()
    {
        auto scripted = std::make_unique<ScriptedWebEngine>();
        // Taken before the move, which leaves the local pointer empty. It dangles as soon as a
        // test resets the web view.
        engine = scripted.get();
        webView = std::make_shared<WebView>(std::move(scripted), Rect(0, 0, 375, 700));
        webView->setDelegate(delegate);
    }

    // Declared first so that it is built before the web view and destroyed after it, as members go
    // in reverse order.
    VirtualTime time;
    Log log;
    // The log must stay declared above, since the delegate binds a reference to it here.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(log);
    ScriptedWebEngine* engine = nullptr; // owned by the web view
    std::shared_ptr<WebView> webView;
};

const std::string submitAddress = "https://gateway.test/webservice/submitInitiatePayment";
const std::string completionAddress = "https://gateway.test/webservice/success_url";

TEST_F(WebViewTest, ReportsEveryLoadLaterWithTheAddressOfThePageItReached)
{
    const std::string form = "<form method=\"post\"></form><script>document.forms[0].submit();</script>";
    webView->loadHTMLString(form);
    EXPECT_EQ(engine->loadedHTML(), (Log { form }));

    engine->finishLoad("about:blank");
    EXPECT_TRUE(log.empty()) << "reports reach the delegate from the main queue, never from inside the engine";
    time->runUntilIdle();
    engine->failLoad(submitAddress, "net::ERR_CONNECTION_RESET");
    time->runUntilIdle();
    engine->finishLoad(completionAddress);
    time->runUntilIdle();
    engine->terminateRenderProcess("crashed");
    // Three loads gave a start and an end each, which makes six. The termination is still queued
    // and becomes the seventh line on the next run.
    EXPECT_EQ(log.size(), 6U);
    time->runUntilIdle();

    EXPECT_EQ(log,
        (Log { "start about:blank", "finish about:blank", "start " + submitAddress,
            "fail " + submitAddress + " net::ERR_CONNECTION_RESET", "start " + completionAddress,
            "finish " + completionAddress, "terminated " + completionAddress + " crashed" }));
}

TEST_F(WebViewTest, ReportsGoToTheDelegateOfTheMomentTheyAreDelivered)
{
    Log otherLog;
    auto other = std::make_shared<RecordingDelegate>(otherLog);
    engine->finishLoad("about:blank");
    // Both reports are already queued at this point, yet they must reach the new delegate and
    // leave the old log empty.
    webView->setDelegate(other);
    time->runUntilIdle();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(otherLog, (Log { "start about:blank", "finish about:blank" }));
}

TEST_F(WebViewTest, ADelegateGoneBeforeDeliveryIsNotCalled)
{
    engine->finishLoad(completionAddress);
    // This drops the fixture's pointer, and the web view must not keep the delegate alive through
    // one of its own or through the queued reports.
    delegate.reset();
    time->runUntilIdle();
    EXPECT_TRUE(log.empty());
}

TEST_F(WebViewTest, AWebViewGoneBeforeDeliveryTellsNobody)
{
    engine->finishLoad(completionAddress);
    engine->failLoad(submitAddress, "net::ERR_ABORTED");
    webView.reset();
    time->runUntilIdle();
    EXPECT_TRUE(log.empty());
}

// The web view's loads end by the HTTP client's deadline, counted from each load's start.
class WebViewLoadDeadlineTest : public WebViewTest {
protected:
    WebViewLoadDeadlineTest() { HttpClient::shared().setDeadline(5); }
    // The client is shared by the whole process, so a deadline left at 5 would leak into later
    // tests.
    ~WebViewLoadDeadlineTest() override { HttpClient::shared().setDeadline(previousDeadline); }

    // Member initialisers run before the constructor body, so this saves the old value before the
    // body sets 5.
    const double previousDeadline = HttpClient::shared().deadline();
};

TEST_F(WebViewLoadDeadlineTest, ALoadThatNeverFinishesIsStoppedAndFailsOnceAtTheDeadline)
{
    engine->finishLoad("about:blank");
    // The form page waits for the person as long as it likes: it is not timed.
    time->advance(30);
    // Clears the reports of the form page but not the engine's stop count, so the zero checked
    // below also covers the 30 seconds spent on that page.
    log.clear();
    engine->startLoad(submitAddress);
    time->advance(4.9);
    EXPECT_EQ(log, (Log { "start " + submitAddress }));
    EXPECT_EQ(engine->stopCount(), 0);

    // The two steps bracket the limit: 4.9 seconds is still in time, 5.1 is past it.
    time->advance(0.2);
    EXPECT_EQ(engine->stopCount(), 1);
    EXPECT_EQ(log,
        (Log { "start " + submitAddress, "fail " + submitAddress + " The page did not load within 5 seconds." }));

    engine->finishStartedLoad();
    time->advance(60);
    EXPECT_EQ(log.size(), 2U) << "a late end of the stopped load is no second result";
    EXPECT_EQ(engine->stopCount(), 1);
}

TEST_F(WebViewLoadDeadlineTest, ALoadThatEndsInTimeIsNeverStopped)
{
    struct Case {
        std::string name;
        std::function<void(ScriptedWebEngine&)> end;
        std::string reported;
    };
    const std::vector<Case> cases {
        { "finished", [](ScriptedWebEngine& e) { e.finishStartedLoad(); }, "finish " + completionAddress },
        { "failed", [](ScriptedWebEngine& e) { e.failLoad(completionAddress, "net::ERR_CONNECTION_RESET"); },
            "fail " + completionAddress + " net::ERR_CONNECTION_RESET" },
        { "dead", [](ScriptedWebEngine& e) { e.terminateRenderProcess("crashed"); },
            "terminated " + completionAddress + " crashed" },
    };
    // The cases share one web view and engine, so a deadline left running by an earlier case would
    // show up in a later one as a stop.
    for (const auto& c : cases) {
        log.clear();
        engine->startLoad(completionAddress);
        time->advance(4);
        c.end(*engine);
        time->advance(60);
        EXPECT_EQ(engine->stopCount(), 0) << c.name;
        EXPECT_EQ(log.back(), c.reported) << c.name;
        // Searching backwards from position 0 can match only at the beginning of a line, so this
        // counts the lines that do not begin with "start". Exactly one means that the deadline
        // added no second end.
        const auto ends = std::count_if(
            log.begin(), log.end(), [](const std::string& line) { return line.rfind("start", 0) != 0; });
        EXPECT_EQ(ends, 1) << c.name;
    }
}

TEST_F(WebViewLoadDeadlineTest, EachLoadHasItsOwnDeadlineFromItsStart)
{
    engine->startLoad(submitAddress);
    time->advance(4);
    engine->startLoad(completionAddress);
    // Eight seconds after the first load its own limit has passed, but the second is only four
    // seconds old. Two more seconds bring the second to six, past its limit of five.
    time->advance(4);
    EXPECT_EQ(engine->stopCount(), 0) << "the load that replaced the first one started its own time";
    time->advance(2);
    EXPECT_EQ(engine->stopCount(), 1);
    EXPECT_EQ(log.back(), "fail " + completionAddress + " The page did not load within 5 seconds.");
}

TEST_F(WebViewLoadDeadlineTest, NothingFiresForAWebViewThatIsGone)
{
    engine->startLoad(submitAddress);
    // Delivers the start report while the web view still exists; otherwise it would be dropped and
    // the log would be empty.
    time->runUntilIdle();
    webView.reset();
    time->advance(60);
    EXPECT_EQ(log, (Log { "start " + submitAddress }));
    // The deadline has neither reported nor left a task waiting in the queue.
    EXPECT_EQ(time->pendingCount(), 0U);
}

TEST_F(WebViewTest, ScriptResultsArriveLaterAsText)
{
    struct Case {
        std::string script;
        std::optional<std::string> scripted;
        std::string expected;
    };
    const std::vector<Case> cases {
        { "JSON.stringify(response_data)", R"({"flag":0,"status":"success","note":"a 'b' \"c\" & <d>"})",
            R"({"flag":0,"status":"success","note":"a 'b' \"c\" & <d>"})" },
        { "JSON.stringify(undefined_variable)", std::nullopt, "" },
    };
    for (const auto& c : cases) {
        // Without a scripted result the engine has nothing to give for the script, and the
        // completion is expected to get empty text rather than not be called.
        if (c.scripted)
            engine->setScriptResult(c.script, *c.scripted);
        // An optional tells a completion that has not run from one that ran with empty text, which
        // the second case needs.
        std::optional<std::string> result;
        webView->evaluateJavaScript(c.script, [&result](std::string text) { result = std::move(text); });
        EXPECT_FALSE(result) << c.script;
        time->runUntilIdle();
        EXPECT_EQ(result, c.expected) << c.script;
        EXPECT_EQ(engine->evaluatedScripts().back(), c.script);
    }
    EXPECT_EQ(engine->evaluatedScripts().size(), cases.size());
}

TEST_F(WebViewTest, AScriptResultForAWebViewThatIsGoneIsDropped)
{
    engine->setScriptResult("JSON.stringify(response_data)", R"({"flag":0})");
    bool called = false;
    // The completion's copy raises the count to 2 for as long as the completion exists, so a count
    // of 1 at the end proves that it was destroyed and not merely left uncalled.
    auto kept = std::make_shared<int>(0);
    webView->evaluateJavaScript(
        "JSON.stringify(response_data)", [&called, kept](const std::string&) { called = true; });
    webView.reset();
    time->runUntilIdle();
    EXPECT_FALSE(called);
    EXPECT_EQ(kept.use_count(), 1) << "the dropped completion is released with what it holds";
}

TEST(ScriptedWebEngineScope, WebViewsMadeInsideRunOnScriptedEnginesAndTheMakerBeforeComesBack)
{
    VirtualTime time;
    int made = 0;
    // This maker counts its calls, so the count shows which maker is in force: it stays 0 inside
    // the scope and becomes 1 for the first web view made after it.
    const auto previous = WebEngine::install([&made] {
        ++made;
        return std::make_unique<ScriptedWebEngine>();
    });
    {
        ScriptedWebEngine::Scope scope;
        auto webView = std::make_shared<WebView>();
        ASSERT_NE(dynamic_cast<ScriptedWebEngine*>(&webView->engine()), nullptr);
        EXPECT_EQ(made, 0);
    }
    auto afterScope = std::make_shared<WebView>();
    EXPECT_EQ(made, 1);
    // The counting maker refers to a local variable, so it must not remain installed after this
    // test returns.
    WebEngine::install(previous);
}

} // namespace
