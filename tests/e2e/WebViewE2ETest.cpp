#include "WaitFor.h"
#include "platform/foundation/HtmlEscaping.h"
#include "platform/testing/TestCertificates.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/PageRetirement.h"
#include "platform/web/WebView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace tarnwick::platform;
using namespace std::chrono_literals;
using tarnwick::waitFor;
using tarnwick::platform::testing::CertificateTerms;
using tarnwick::platform::testing::TestCertificates;

namespace {

using Fields = std::multimap<std::string, std::string>;

constexpr auto submitPath = "/webservice/submitInitiatePayment";
constexpr auto completionPath = "/webservice/success_url";
constexpr auto slowPath = "/slow";
constexpr auto errorPagePath = "/error-page";
constexpr auto responseData = R"({"flag":0,"status":"success","note":"a 'b' \"c\" & <d>"})";

// A gateway on loopback, over plain HTTP or over HTTPS with `identity`: it keeps what was posted to the
// submit address and redirects to a completion page whose script defines `response_data`.
class LoopbackGateway {
public:
    explicit LoopbackGateway(std::optional<TestCertificates::Identity> identity = std::nullopt)
        : server_(identity ? std::make_unique<httplib::SSLServer>(identity->certificate, identity->key)
                           : std::make_unique<httplib::Server>())
        , scheme_(identity ? "https" : "http")
    {
        server_->Post(submitPath, [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex_);
                contentType_ = request.get_header_value("Content-Type");
                posted_ = request.params;
                ++posts_;
            }
            response.set_redirect(completionPath, 302);
        });
        server_->Get(completionPath, [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string("<html><head><script>var response_data = ") + responseData
                    + ";</script></head><body>Done</body></html>",
                "text/html; charset=utf-8");
        });
        // A page that comes only after a while, so that a navigation can replace or stop its load.
        server_->Get(slowPath, [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(3s);
            response.set_content("<html><body>late</body></html>", "text/html");
        });
        server_->Get(errorPagePath, [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("<html><body>The gateway's own error page</body></html>", "text/html");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            return;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() only reaches a server that is already listening.
        for (auto waited = 0ms; !server_->is_running() && waited < 5s; waited += 1ms)
            std::this_thread::sleep_for(1ms);
    }

    ~LoopbackGateway()
    {
        server_->stop();
        if (thread_.joinable())
            thread_.join();
    }

    bool isListening() const { return server_->is_running(); }
    std::string address(const std::string& path) const
    {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    int posts() const
    {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    Fields posted() const
    {
        std::lock_guard lock(mutex_);
        return posted_;
    }
    std::string contentType() const
    {
        std::lock_guard lock(mutex_);
        return contentType_;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    int posts_ = 0;
    Fields posted_;
    std::string contentType_;
};

class LoadRecorder final : public WebViewDelegate {
public:
    void webViewDidFinishLoad(WebView& webView) override { finished.push_back(webView.currentUrl()); }
    void didFailLoadWithError(WebView&, const std::string& error) override { failures.push_back(error); }

    std::vector<std::string> finished;
    std::vector<std::string> failures;
};

std::optional<std::string> evaluate(WebView& webView, const std::string& script)
{
    std::optional<std::string> result;
    webView.evaluateJavaScript(script, [&result](std::string text) { result = std::move(text); });
    waitFor([&] { return result.has_value(); });
    return result;
}

std::string formPage(const std::string& action, const Fields& fields, const std::string& submitScript)
{
    std::string page = "<html>\n<head lang=\"en\">\n<meta charset=\"UTF-8\">\n<title></title>\n</head>\n<body>\n"
                       "<form action=\""
        + HtmlEscaping::escaped(action) + "\" method=\"post\" id = 'autosubmit-form'>\n";
    for (const auto& [name, value] : fields)
        page += "<input  type='hidden' name='" + name + "' value=\"" + HtmlEscaping::escaped(value) + "\">\n";
    return page + "</form>\n<script>\n" + submitScript + "\n</script>\n</body>\n</html>";
}

const Fields postedFields {
    { "access_key", "0f3c9a7e-5d21-4b8e-9c4a-2e6f1d8b7a90" },
    { "quotes", R"(it's "quoted")" },
    { "markup", "a & b < c > d; &amp; stays as typed" },
    { "base64", "QUJD+/xyz0==" },
    { "emi_dict", R"({"tenure":"3","bank":"X & Y <Z>"})" },
    { "name", "Zoë Ångström ₹ 100 + 5%" },
    { "empty", "" },
    { "repeated", "first" },
    { "repeated", "second" },
};

struct SubmitCase {
    const char* name;
    const char* script;
    // Whether the engine reports the form's own page as a finished load before the gateway's pages.
    bool reportsFormPage;
};

void PrintTo(const SubmitCase& submitCase, std::ostream* out)
{
    *out << submitCase.name;
}

class WebViewFormE2E : public ::testing::TestWithParam<SubmitCase> { };

// The engine folds the form page's own load into the submission when the form submits while the page
// is still being parsed; it reports the form page on its own when the form submits once it has loaded.
INSTANTIATE_TEST_SUITE_P(Submission, WebViewFormE2E,
    ::testing::Values(SubmitCase { "OnLoad", "window.onload = function() { document.forms[0].submit(); };", true },
        SubmitCase { "WhileParsing", "document.getElementById(\"autosubmit-form\").submit();", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(WebViewFormE2E, SelfSubmittingFormPostsItsFieldsIntactAndEndsOnTheCompletionPage)
{
    LoopbackGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    const auto completion = gateway.address(completionPath);
    auto recorder = std::make_shared<LoadRecorder>();
    auto webView = std::make_shared<WebView>(Rect(0, 0, 375, 700));
    webView->setDelegate(recorder);

    webView->loadHTMLString(formPage(gateway.address(submitPath), postedFields, GetParam().script));
    ASSERT_TRUE(waitFor([&] { return !recorder->finished.empty() && recorder->finished.back() == completion; }))
        << "finished loads: " << ::testing::PrintToString(recorder->finished);

    EXPECT_EQ(gateway.posts(), 1);
    EXPECT_EQ(gateway.contentType(), "application/x-www-form-urlencoded");
    EXPECT_EQ(gateway.posted(), postedFields);
    const auto expectedLoads = GetParam().reportsFormPage ? std::vector<std::string> { "about:blank", completion }
                                                          : std::vector<std::string> { completion };
    EXPECT_EQ(recorder->finished, expectedLoads);
    EXPECT_TRUE(recorder->failures.empty()) << ::testing::PrintToString(recorder->failures);
    EXPECT_EQ(webView->currentUrl(), completion);
    EXPECT_EQ(evaluate(*webView, "JSON.stringify(response_data)"), responseData);
}

TEST(WebViewE2E, ScriptResultsBecomeText)
{
    auto recorder = std::make_shared<LoadRecorder>();
    auto webView = std::make_shared<WebView>(Rect(0, 0, 375, 700));
    webView->setDelegate(recorder);
    webView->loadHTMLString(std::string("<html><head><script>var response_data = ") + responseData
        + ";</script></head><body></body></html>");
    ASSERT_TRUE(waitFor([&] { return !recorder->finished.empty(); }));
    EXPECT_EQ(recorder->finished, std::vector<std::string> { "about:blank" });

    const std::vector<std::pair<std::string, std::string>> cases {
        { "JSON.stringify(response_data)", responseData },
        { "JSON.stringify(response_data.missing)", "" },
        { "undefined_variable", "" },
        { "null", "" },
        { "'text'", "text" },
        { "1 + 1", "2" },
        { "2.5", "2.5" },
        { "response_data.flag === 0", "true" },
        { "[1, 'a', null]", R"([1,"a",null])" },
        { "({a: 1, b: [true, null]})", R"({"a":1,"b":[true,null]})" },
    };
    for (const auto& [script, expected] : cases)
        EXPECT_EQ(evaluate(*webView, script), expected) << script;
}

TEST(WebViewE2E, AFormThatCannotBePostedIsReportedAsAFailedLoad)
{
    std::string unreachable;
    {
        LoopbackGateway closed;
        ASSERT_TRUE(closed.isListening());
        unreachable = closed.address(submitPath);
    }
    auto recorder = std::make_shared<LoadRecorder>();
    auto webView = std::make_shared<WebView>(Rect(0, 0, 375, 700));
    webView->setDelegate(recorder);
    webView->loadHTMLString(formPage(unreachable, { { "access_key", "k" } }, "document.forms[0].submit();"));
    ASSERT_TRUE(waitFor([&] { return !recorder->failures.empty(); }));
    EXPECT_EQ(recorder->failures, std::vector<std::string> { "net::ERR_CONNECTION_REFUSED" });
    EXPECT_TRUE(recorder->finished.empty()) << ::testing::PrintToString(recorder->finished);
    EXPECT_EQ(webView->currentUrl(), unreachable) << "the engine shows its error page under the failed address";
}

// Only the page's own loads that fail are failures: not one stopped or replaced by another navigation, not
// a frame inside the page, not a server's page sent with an error status.
TEST(WebViewE2E, StoppedReplacedAndFrameLoadsAndErrorStatusPagesAreNoFailures)
{
    LoopbackGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    std::string unreachable;
    {
        LoopbackGateway closed;
        unreachable = closed.address("/");
    }
    const auto slow = gateway.address(slowPath);
    const auto landing = gateway.address(completionPath);
    const struct {
        const char* what;
        std::string script;
        std::string body;
        std::string lastPage;
    } cases[] = {
        { "replaced", "location.href = '" + slow + "'; setTimeout(function() { location.href = '" + landing + "'; }, 300);",
            "", landing },
        { "stopped", "location.href = '" + slow + "'; setTimeout(function() { window.stop(); location.href = '" + landing
                + "'; }, 300);",
            "", landing },
        { "frame", "", "<iframe src='" + unreachable + "'></iframe>", "about:blank" },
        { "error status", "location.href = '" + gateway.address(errorPagePath) + "';", "", gateway.address(errorPagePath) },
    };
    for (const auto& c : cases) {
        auto recorder = std::make_shared<LoadRecorder>();
        auto webView = std::make_shared<WebView>(Rect(0, 0, 375, 700));
        webView->setDelegate(recorder);
        webView->loadHTMLString("<html><body>" + c.body + "<script>" + c.script + "</script></body></html>");
        ASSERT_TRUE(waitFor([&] { return !recorder->finished.empty() && recorder->finished.back() == c.lastPage; }))
            << c.what << ": " << ::testing::PrintToString(recorder->finished);
        EXPECT_TRUE(recorder->failures.empty()) << c.what << ": " << ::testing::PrintToString(recorder->failures);
    }
}

TEST(WebViewE2E, AScriptStillRunningWhenTheWebViewGoesIsNeverAnswered)
{
    auto recorder = std::make_shared<LoadRecorder>();
    auto webView = std::make_shared<WebView>(Rect(0, 0, 375, 700));
    webView->setDelegate(recorder);
    webView->loadHTMLString("<html><body>page</body></html>");
    ASSERT_TRUE(waitFor([&] { return !recorder->finished.empty(); }));

    bool answered = false;
    webView->evaluateJavaScript("document.body.textContent", [&answered](const std::string&) { answered = true; });
    webView.reset();
    EXPECT_FALSE(waitFor([&] { return answered; }, 1));
}

// Shows the gateway's completion page (a page of a web origin, unlike "about:blank") in a new web view.
std::shared_ptr<WebView> pageOf(const LoopbackGateway& gateway)
{
    auto recorder = std::make_shared<LoadRecorder>();
    auto webView = std::make_shared<WebView>(Rect(0, 0, 375, 700));
    webView->setDelegate(recorder);
    const auto completion = gateway.address(completionPath);
    webView->loadHTMLString("<script>location.replace(\"" + completion + "\");</script>");
    waitFor([&] { return !recorder->finished.empty() && recorder->finished.back() == completion; });
    webView->setDelegate(std::weak_ptr<WebViewDelegate>());
    return webView;
}

// The pages of one browsing session share cookies and storage (one profile serves them all), and none
// of it is left for the pages after the session ends, while a page still on show keeps working.
TEST(WebViewE2E, PagesShareCookiesAndStorageUntilTheBrowsingEnds)
{
    LoopbackGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    const std::string read = "document.cookie + '|' + localStorage.getItem('visit')";
    WebEngine::endBrowsing();

    const auto first = pageOf(gateway);
    ASSERT_EQ(evaluate(*first, read), "|null");
    evaluate(*first, "document.cookie = 'visit=1'; localStorage.setItem('visit', '1'); 'set'");
    const auto second = pageOf(gateway);
    EXPECT_EQ(evaluate(*second, read), "visit=1|1");

    WebEngine::endBrowsing();
    const auto after = pageOf(gateway);
    EXPECT_EQ(evaluate(*after, read), "|null");
    EXPECT_EQ(evaluate(*second, "localStorage.getItem('visit')"), "1") << "the page on show keeps its session";
}

// A page over HTTPS is trusted as the HTTP transport trusts its peers: under an authority of the system
// or of the CA bundle, for its host, valid now. The engine reports every certificate of an authority it
// does not know as of an unknown authority, whatever else is wrong with it.
TEST(WebViewE2E, AnHttpsPageLoadsOnlyWhenTheCaBundleVouchesForItsCertificate)
{
    constexpr long day = 24 * 3600;
    const std::string refused = "net::ERR_CERT_AUTHORITY_INVALID";
    TestCertificates authority;
    TestCertificates stranger;
    QTemporaryDir dir;
    const std::filesystem::path bundle = dir.filePath("ca.pem").toStdString();
    std::ofstream(bundle) << authority.authorityPem();
    const struct {
        const char* what;
        TestCertificates::Identity identity;
        std::optional<std::filesystem::path> bundle;
        std::optional<std::string> failure;
    } cases[] = {
        { "vouched for", authority.issue("IP:127.0.0.1"), bundle, std::nullopt },
        { "for another host", authority.issue("DNS:gateway.example.test"), bundle, refused },
        { "expired", authority.issue("IP:127.0.0.1", CertificateTerms { -2 * day, -day }), bundle, refused },
        { "for clients only", authority.issue("IP:127.0.0.1", CertificateTerms { -day, day, "clientAuth" }), bundle,
            refused },
        { "of another authority", stranger.issue("IP:127.0.0.1"), bundle, refused },
        { "with no CA bundle", authority.issue("IP:127.0.0.1"), std::nullopt, refused },
    };
    for (const auto& c : cases) {
        WebEngine::trustCaBundle(c.bundle);
        LoopbackGateway gateway(c.identity);
        ASSERT_TRUE(gateway.isListening()) << c.what;
        const auto completion = gateway.address(completionPath);
        auto recorder = std::make_shared<LoadRecorder>();
        auto webView = std::make_shared<WebView>(Rect(0, 0, 375, 700));
        webView->setDelegate(recorder);
        webView->loadHTMLString("<script>location.replace(\"" + completion + "\");</script>");
        EXPECT_TRUE(waitFor([&] {
            return !recorder->failures.empty() || (!recorder->finished.empty() && recorder->finished.back() == completion);
        })) << c.what;
        if (c.failure) {
            EXPECT_EQ(recorder->failures, std::vector<std::string> { *c.failure }) << c.what;
        } else {
            EXPECT_TRUE(recorder->failures.empty()) << c.what << ": " << ::testing::PrintToString(recorder->failures);
            EXPECT_EQ(evaluate(*webView, "JSON.stringify(response_data)"), responseData) << c.what;
        }
    }
    WebEngine::trustCaBundle(std::nullopt);
}

// A screen with two text fields, the first one typed in, on a window of its own that is shown.
struct ScreenOnWindow {
    ScreenOnWindow()
    {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        screen->view()->addSubview(first);
        screen->view()->addSubview(second);
        first->becomeFirstResponder();
    }

    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<TextField> first = std::make_shared<TextField>(Rect(20, 100, 300, 40));
    std::shared_ptr<TextField> second = std::make_shared<TextField>(Rect(20, 160, 300, 40));
};

QWebEngineView* webViewWaitingIn(Window& window)
{
    return window.widget()->findChild<QWebEngineView*>();
}

void pressTab()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
}

// An engine made ready beforehand gives the next web view its pages with no trace of its own first page,
// whether the web view comes while the engine is still getting ready or long after (the seconds waited).
class EngineMadeReady : public ::testing::TestWithParam<double> { };

TEST_P(EngineMadeReady, ServesTheNextWebViewWithItsOwnLoadsOnly)
{
    LoopbackGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    WebEngine::endBrowsing();
    ScreenOnWindow shown;
    WebEngine::prepare(*shown.screen->view());
    waitFor([] { return false; }, GetParam());

    const auto completion = gateway.address(completionPath);
    auto recorder = std::make_shared<LoadRecorder>();
    auto webView = std::make_shared<WebView>(Rect(0, 0, 375, 700));
    webView->setDelegate(recorder);
    webView->loadHTMLString(formPage(gateway.address(submitPath), postedFields, "document.forms[0].submit();"));
    ASSERT_TRUE(waitFor([&] { return !recorder->finished.empty() && recorder->finished.back() == completion; }));
    EXPECT_EQ(recorder->finished, std::vector<std::string> { completion });
    EXPECT_TRUE(recorder->failures.empty()) << ::testing::PrintToString(recorder->failures);
    EXPECT_EQ(gateway.posted(), postedFields);
}

INSTANTIATE_TEST_SUITE_P(WebViewE2E, EngineMadeReady, ::testing::Values(0.2, 3.0));

// A browsing ended while its engine is still getting ready (its blank page perhaps still loading) leaves
// nothing behind, and the next page is served as ever.
TEST(WebViewE2E, ABrowsingEndedWhileItsEngineGetsReadyLeavesNothingBehind)
{
    LoopbackGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    WebEngine::endBrowsing();
    {
        ScreenOnWindow shown;
        WebEngine::prepare(*shown.screen->view());
        ASSERT_TRUE(waitFor([&] { return webViewWaitingIn(*shown.window) != nullptr; }));
        WebEngine::endBrowsing();
    }
    EXPECT_TRUE(waitFor([] { return PageRetirement::kept() == 0; }));

    const auto page = pageOf(gateway);
    EXPECT_EQ(page->currentUrl(), gateway.address(completionPath));
}

// A page let go in the middle of a load is kept until that load has ended, then deleted.
TEST(WebViewE2E, APageLetGoWhileLoadingIsKeptUntilItsLoadEnds)
{
    LoopbackGateway gateway;
    ASSERT_TRUE(gateway.isListening());
    auto profile = std::make_shared<QWebEngineProfile>();
    auto page = std::make_unique<QWebEnginePage>(profile.get());
    bool started = false;
    QObject::connect(page.get(), &QWebEnginePage::loadStarted, [&] { started = true; });
    QPointer<QWebEnginePage> watched = page.get();
    page->load(QUrl(QString::fromStdString(gateway.address(slowPath))));
    ASSERT_TRUE(waitFor([&] { return started; }));

    PageRetirement::retire(std::move(page), std::move(profile));
    waitFor([] { return false; }, 0.5);
    EXPECT_EQ(PageRetirement::kept(), 1U) << "the slow page is still loading";
    EXPECT_FALSE(watched.isNull());
    EXPECT_TRUE(waitFor([&] { return watched.isNull(); }));
    EXPECT_EQ(PageRetirement::kept(), 0U);
}

// The view made ready waits in the screen's window and takes nothing from it (a view that did took the
// keyboard from the host's window): the window stays the active one, the field typed in keeps the
// keyboard, and Tab moves it between the screen's own fields only.
TEST(WebViewE2E, AViewMadeReadyLeavesTheKeyboardToItsWindow)
{
    WebEngine::endBrowsing();
    ScreenOnWindow shown;
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == shown.first->widget(); }));
    WebEngine::prepare(*shown.screen->view());
    ASSERT_TRUE(waitFor([&] { return webViewWaitingIn(*shown.window) != nullptr; }));
    waitFor([] { return false; }, 0.5);

    EXPECT_EQ(QApplication::activeWindow(), shown.window->widget());
    EXPECT_EQ(QApplication::focusWidget(), shown.first->widget());
    pressTab();
    EXPECT_EQ(QApplication::focusWidget(), shown.second->widget());
    pressTab();
    EXPECT_EQ(QApplication::focusWidget(), shown.first->widget());

    // Taken by a web view, it takes the keyboard like any other.
    const auto webView = std::make_shared<WebView>(shown.screen->view()->bounds());
    shown.screen->view()->addSubview(webView);
    EXPECT_EQ(webView->widget(), webViewWaitingIn(*shown.window)) << "the web view took the view made ready";
    pressTab();
    pressTab();
    EXPECT_TRUE(webView->widget()->isAncestorOf(QApplication::focusWidget()));
}

} // namespace
