#include "platform/testing/ScriptedWebEngine.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/web/WebView.h"

#include <gtest/gtest.h>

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
        engine = scripted.get();
        webView = std::make_shared<WebView>(std::move(scripted), Rect(0, 0, 375, 700));
        webView->setDelegate(delegate);
    }

    VirtualTime time;
    Log log;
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
    webView->setDelegate(other);
    time->runUntilIdle();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(otherLog, (Log { "start about:blank", "finish about:blank" }));
}

TEST_F(WebViewTest, ADelegateGoneBeforeDeliveryIsNotCalled)
{
    engine->finishLoad(completionAddress);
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
        if (c.scripted)
            engine->setScriptResult(c.script, *c.scripted);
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
    WebEngine::install(previous);
}

} // namespace
