#include "ClosingServer.h"
#include "MisbehavingServer.h"
#include "WaitFor.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/CurlHttpTransport.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/TestCertificates.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

using namespace tarnwick::platform;
using tarnwick::e2e::ClosingServer;
using tarnwick::e2e::MisbehavingServer;
using tarnwick::platform::testing::ScratchFolder;
using tarnwick::platform::testing::TestCertificates;

namespace {

// What the server saw of the last request.
struct Seen {
    std::string method;
    std::string contentType;
    std::string accept;
    std::string body;
    std::string cookie;
    int count = 0;
};

// Has `server` answer every request to /stream with a body that never ends (chunked, not compressible),
// counting in `started` the replies it began, as fast as the client takes it: on loopback, far faster than
// a gateway across a network.
void serveEndlessStream(httplib::Server& server, std::atomic<int>& started)
{
    const auto stream = [&started](const httplib::Request&, httplib::Response& response) {
        ++started;
        response.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
            static const std::string chunk(1024 * 1024, 's');
            return sink.write(chunk.data(), chunk.size());
        });
    };
    server.Get("/stream", stream);
    server.Post("/stream", stream);
}

// Serves `server` on a free loopback port on `thread` (stop the server, then join the thread); that port.
int serveOnLoopback(httplib::Server& server, std::thread& thread)
{
    const int port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([&server] { server.listen_after_bind(); });
    for (int i = 0; i < 500 && !server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return port;
}

// An HTTPS server on a free loopback port, on its own thread, stopped with the fixture.
class LoopbackServer {
public:
    explicit LoopbackServer(TestCertificates::Identity identity)
        : server_(identity.certificate, identity.key)
    {
        const auto echo = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            seen_ = { request.method, request.get_header_value("Content-Type"), request.get_header_value("Accept"),
                request.body, request.get_header_value("Cookie"), seen_.count + 1 };
            response.set_content(request.body, "application/octet-stream");
        };
        server_.Post("/echo", echo);
        server_.Get("/echo", echo);
        server_.Get("/cookie", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Set-Cookie", "route=b7; Path=/");
            response.set_content("{}", "application/json");
        });
        server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.matches[1]), 'b'), "image/png");
        });
        const auto moved = [](const char* target) {
            return [target](const httplib::Request& request, httplib::Response& response) {
                response.status = std::stoi(request.matches[1]);
                response.set_header("Location", target);
            };
        };
        server_.Get(R"(/moved/(\d+))", moved("/bytes/16"));
        server_.Post(R"(/moved/(\d+))", moved("/echo"));
        // Chains of redirects: /hops/N moves to /hops/N-1 until /hops/0 answers; /slow-hops/ likewise, each
        // hop after half a second.
        const auto chain = [](std::string prefix, std::chrono::milliseconds pause) {
            return [prefix, pause](const httplib::Request& request, httplib::Response& response) {
                std::this_thread::sleep_for(pause);
                const int left = std::stoi(request.matches[1]);
                if (left == 0) {
                    response.set_content("arrived", "text/plain");
                    return;
                }
                response.status = 302;
                response.set_header("Location", prefix + std::to_string(left - 1));
            };
        };
        server_.Get(R"(/hops/(\d+))", chain("/hops/", std::chrono::milliseconds(0)));
        server_.Get(R"(/slow-hops/(\d+))", chain("/slow-hops/", std::chrono::milliseconds(500)));
        server_.Get("/downgrade", [](const httplib::Request& request, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "http://" + request.get_header_value("Host") + "/bytes/16");
        });
        // Blanks that never end, some 6 MiB a second (compressed when the client accepts that), so that a
        // reply cut short at a deadline of seconds has not yet reached its cap.
        server_.Get("/flood", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, ' ');
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return sink.write(chunk.data(), chunk.size());
            });
        });
        serveEndlessStream(server_, streams_);
        // 64 MiB of blanks, compressed to some kilobytes (the client accepts that): a compression bomb.
        server_.Get("/bomb", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(std::size_t(64) << 20, ' '), "application/json");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content(R"({"status":0,"msg":"not here"})", "application/json");
        });
        port_ = serveOnLoopback(server_, thread_);
    }

    ~LoopbackServer()
    {
        server_.stop();
        thread_.join();
    }

    bool running() const { return port_ > 0 && server_.is_running(); }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    Seen seen() const
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    int streams() const { return streams_; }

private:
    httplib::SSLServer server_;
    std::atomic<int> streams_ = 0;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    Seen seen_;
};

// A plain HTTP server on a free loopback port with the routes `route` sets, on its own thread while it lives.
class PlainServer {
public:
    explicit PlainServer(const std::function<void(httplib::Server&)>& route)
    {
        route(server_);
        port_ = serveOnLoopback(server_, thread_);
    }

    ~PlainServer()
    {
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

// Runs the event loop until `start` reports, or gives up after `guardMs` (the test then fails).
std::optional<HttpResponse> await(const std::function<void(std::function<void(HttpResponse)>)>& start, int guardMs = 120000)
{
    auto result = std::make_shared<std::optional<HttpResponse>>();
    QEventLoop loop;
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    start([result, loop = QPointer<QEventLoop>(&loop)](HttpResponse response) {
        *result = std::move(response);
        if (loop) {
            loop->quit();
        }
    });
    if (!*result) {
        loop.exec();
    }
    return *result;
}

std::optional<HttpResponse> send(const HttpClient& client, HttpRequest request)
{
    return await([&](auto report) { client.send(std::move(request), report); });
}

// A download, as the logo and coupon cells make it.
std::optional<HttpResponse> downloaded(const HttpClient& client, const std::string& url, std::size_t maxBytes)
{
    return await([&](auto report) { client.download(*Url::parse(url), report, maxBytes); });
}

HttpRequest formPost(const std::string& url, std::string body)
{
    HttpRequest request(*Url::parse(url), "POST");
    request.setValue("application/x-www-form-urlencoded; charset=utf-8", "Content-Type");
    request.setValue("application/json; charset=utf-8", "Accept");
    request.body = std::move(body);
    return request;
}

class HttpClientE2ETest : public ::testing::Test {
protected:
    HttpClient clientTrusting(const std::string& bundle, CurlHttpTransport::HeldProbe onHeld = {}) const
    {
        CurlHttpTransport::Settings settings;
        settings.caBundle = bundle;
        settings.onHeld = std::move(onHeld);
        return HttpClient(std::make_shared<CurlHttpTransport>(settings));
    }

    ScratchFolder files;
    TestCertificates authority;
    LoopbackServer server { authority.issue("DNS:localhost,IP:127.0.0.1") };
    std::string bundle = files.write("sandbox-ca.pem", authority.authorityPem());
};

TEST_F(HttpClientE2ETest, APostReachesATrustedServerIntact)
{
    ASSERT_TRUE(server.running());
    auto client = clientTrusting(bundle);
    const std::string body { "field=%2B%3D&name=J%C3%BCrgen+X&raw=\0\xff", 38 };

    const auto reply = send(client, formPost(server.url("/echo"), body));

    ASSERT_TRUE(reply) << "no reply in time";
    ASSERT_FALSE(reply->failed()) << *reply->error;
    EXPECT_EQ(reply->statusCode, 200);
    EXPECT_EQ(reply->body, body);
    const auto seen = server.seen();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(seen.accept, "application/json; charset=utf-8");
    EXPECT_EQ(seen.body, body);
}

TEST_F(HttpClientE2ETest, ARequestStartedInTheBackgroundCompletesOnTheMainThread)
{
    auto client = clientTrusting(bundle);
    bool onMainThread = false;

    const auto reply = await([&](auto report) {
        DispatchQueue::global().async([&client, &onMainThread, report, url = server.url("/echo")] {
            client.send(formPost(url, "a=1"), [&onMainThread, report](const HttpResponse& response) {
                onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
                report(response);
            });
        });
    });

    ASSERT_TRUE(reply) << "no reply in time";
    EXPECT_EQ(reply->body, "a=1");
    EXPECT_TRUE(onMainThread);
}

TEST_F(HttpClientE2ETest, AnErrorStatusIsAnAnswerWithItsBody)
{
    auto client = clientTrusting(bundle);

    const auto reply = send(client, HttpRequest(*Url::parse(server.url("/missing"))));

    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->failed());
    EXPECT_EQ(reply->statusCode, 404);
    EXPECT_EQ(reply->body, R"({"status":0,"msg":"not here"})");
}

TEST_F(HttpClientE2ETest, AServerWhoseCertificateIsNotTrustedIsRefused)
{
    TestCertificates stranger;
    const auto wrongBundle = files.write("other-ca.pem", stranger.authorityPem());
    HttpClient systemOnly(std::make_shared<CurlHttpTransport>());
    auto wrongAuthority = clientTrusting(wrongBundle);

    for (const HttpClient* client : { &systemOnly, &wrongAuthority }) {
        const auto reply = send(*client, formPost(server.url("/echo"), "a=1"));
        ASSERT_TRUE(reply) << "no reply in time";
        EXPECT_TRUE(reply->failed());
        EXPECT_EQ(reply->body, std::nullopt);
        EXPECT_EQ(reply->statusCode, 0);
        const auto download = downloaded(*client, server.url("/bytes/16"), 1024);
        ASSERT_TRUE(download) << "no download result in time";
        EXPECT_TRUE(download->failed());
    }
    EXPECT_EQ(server.seen().count, 0) << "nothing was sent to an untrusted peer";
}

TEST_F(HttpClientE2ETest, ATrustedCertificateForAnotherHostIsRefused)
{
    LoopbackServer impostor { authority.issue("DNS:gateway.example.test") };
    ASSERT_TRUE(impostor.running());
    auto client = clientTrusting(bundle);

    const auto reply = send(client, formPost(impostor.url("/echo"), "a=1"));

    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->failed());
    EXPECT_EQ(impostor.seen().count, 0);
}

TEST_F(HttpClientE2ETest, ASilentServerTimesOut)
{
    QTcpServer silent; // accepts connections and never says a word
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    auto client = clientTrusting(bundle);
    auto request = formPost("https://127.0.0.1:" + std::to_string(silent.serverPort()) + "/webservice/initiateLink", "a=1");
    request.timeoutSeconds = 1;

    const auto reply = send(client, request);

    ASSERT_TRUE(reply) << "the time-out never came";
    EXPECT_EQ(reply->error, HttpResponse::timedOut().error);
}

// An HTTP stack may send a request again by itself when the peer closes before replying.
TEST_F(HttpClientE2ETest, ARequestMetByACloseIsSentOnceAndFailsOnce)
{
    ClosingServer plain;
    ClosingServer secure(authority.issue("DNS:localhost,IP:127.0.0.1"));
    ASSERT_TRUE(plain.listening() && secure.listening());
    auto client = clientTrusting(bundle);

    for (ClosingServer* server : { &plain, &secure }) {
        const auto post = formPost(server->url("/webservice/initiateLink"), "a=1&b=2");
        const HttpRequest get(*Url::parse(server->url("/logo.png")));
        int outcomes = 0;
        const auto counted = [&outcomes](auto report) {
            return [&outcomes, report](const HttpResponse& response) {
                ++outcomes;
                report(response);
            };
        };
        const std::pair<std::string, std::function<std::optional<HttpResponse>()>> exchanges[] = {
            { "POST " + post.url.text(), [&] { return await([&](auto report) { client.send(post, counted(report)); }); } },
            { "GET " + get.url.text(), [&] { return await([&](auto report) { client.send(get, counted(report)); }); } },
            { "download " + get.url.text(), [&] { return downloaded(client, get.url.text(), 1024); } },
        };
        for (const auto& [name, exchange] : exchanges) {
            const int before = server->requests();
            const auto reply = exchange();
            tarnwick::waitFor([] { return false; }, 0.3); // a second sending would arrive meanwhile

            ASSERT_TRUE(reply) << name << ": no outcome in time";
            EXPECT_TRUE(reply->failed()) << name;
            EXPECT_NE(reply->error.value_or("").find("Connection closed"), std::string::npos) << name << ": " << *reply->error;
            EXPECT_EQ(server->requests() - before, 1) << name;
        }
        EXPECT_EQ(outcomes, 2) << "each of the two sent requests reports once";
    }
}

// A server that answered a request and keeps its connection open may close it at the next: an HTTP stack
// then sends that request again on a fresh connection, which would make a second payment of a POST.
TEST_F(HttpClientE2ETest, APostMetByACloseOnAKeptConnectionIsSentOnce)
{
    ClosingServer plain({}, ClosingServer::Closing::atSecondRequest);
    ClosingServer secure(authority.issue("DNS:localhost,IP:127.0.0.1"), ClosingServer::Closing::atSecondRequest);
    ASSERT_TRUE(plain.listening() && secure.listening());
    auto client = clientTrusting(bundle);

    for (ClosingServer* server : { &plain, &secure }) {
        const auto opened = send(client, HttpRequest(*Url::parse(server->url("/webservice/getEMIOptions"))));
        ASSERT_TRUE(opened) << "no outcome in time";
        ASSERT_EQ(opened->body, "{}") << opened->error.value_or("");
        const int before = server->requests();

        const auto reply = send(client, formPost(server->url("/webservice/initiateLink"), "a=1&b=2"));
        tarnwick::waitFor([] { return false; }, 0.3); // a second sending would arrive meanwhile

        ASSERT_TRUE(reply) << "no outcome in time";
        EXPECT_EQ(server->requests() - before, 1) << server->url("/") << ": the POST went out twice";
        EXPECT_EQ(reply->error, "Connection closed before a complete reply") << server->url("/");
    }
}

// Redirects reach their target; 307 and 308 repeat the method and the body.
TEST_F(HttpClientE2ETest, RedirectsReachTheirTarget)
{
    auto client = clientTrusting(bundle);
    for (const int status : { 301, 302, 303, 307, 308 }) {
        const std::string moved = server.url("/moved/" + std::to_string(status));
        const auto reply = send(client, HttpRequest(*Url::parse(moved)));
        const auto download = downloaded(client, moved, 1024);

        ASSERT_TRUE(reply && download) << status << ": no outcome in time";
        EXPECT_EQ(reply->body, std::string(16, 'b')) << status << ": " << reply->statusCode << reply->error.value_or("");
        EXPECT_EQ(download->body, std::string(16, 'b')) << status << ": " << download->error.value_or("");
    }
    for (const int status : { 307, 308 }) {
        const auto reply = send(client, formPost(server.url("/moved/" + std::to_string(status)), "a=1&b=2"));
        ASSERT_TRUE(reply) << status << ": no outcome in time";
        EXPECT_EQ(reply->body, "a=1&b=2") << status << ": " << reply->statusCode << reply->error.value_or("");
        EXPECT_EQ(server.seen().body, "a=1&b=2") << status;
    }
}

// A redirect is a request of its own: a 303 goes on as a GET without the body, a redirect may go
// up from http to https (trusting the bundle there as well) but never down from https.
TEST_F(HttpClientE2ETest, RedirectsChangeMethodAndSchemeAsBrowsersDo)
{
    auto client = clientTrusting(bundle);
    const auto seeOther = send(client, formPost(server.url("/moved/303"), "a=1"));
    ASSERT_TRUE(seeOther) << "no outcome in time";
    EXPECT_EQ(seeOther->statusCode, 200) << seeOther->error.value_or("");
    EXPECT_EQ(server.seen().method, "GET");
    EXPECT_EQ(server.seen().body, "");
    EXPECT_EQ(server.seen().contentType, "");

    const auto downgrade = send(client, HttpRequest(*Url::parse(server.url("/downgrade"))));
    ASSERT_TRUE(downgrade) << "no outcome in time";
    EXPECT_TRUE(downgrade->failed());
    EXPECT_NE(downgrade->error.value_or("").find("https"), std::string::npos) << downgrade->error.value_or("");

    PlainServer plain([&](httplib::Server& routes) {
        routes.set_keep_alive_max_count(1);
        routes.Get("/up", [&](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(server.url("/bytes/16"), 302);
        });
    });
    const std::string up = plain.url("/up");
    const auto upgraded = send(client, HttpRequest(*Url::parse(up)));
    const auto fetched = downloaded(client, up, 1024);
    ASSERT_TRUE(upgraded && fetched) << "no outcome in time";
    EXPECT_EQ(upgraded->body, std::string(16, 'b')) << upgraded->error.value_or("");
    EXPECT_EQ(fetched->body, std::string(16, 'b')) << fetched->error.value_or("");
}

// A 303 after a POST to a plain http host goes on as a GET: its target is asked once, with neither the form
// nor a field that would describe one.
TEST_F(HttpClientE2ETest, A303AfterAPostOverHttpGoesOnAsAGetWithoutTheBody)
{
    MisbehavingServer plain;
    plain.answer("/webservice/", MisbehavingServer::Reply::seeOther);
    ASSERT_TRUE(plain.listening());
    HttpClient client(std::make_shared<CurlHttpTransport>());

    const auto reply = send(client, formPost(plain.url("/webservice/initiateLink"), "a=1&b=2"));

    ASSERT_TRUE(reply) << "no outcome in time";
    EXPECT_EQ(reply->body, R"({"status":true})") << reply->error.value_or("");
    EXPECT_EQ(plain.requests(), 2);
    const QByteArray followed = plain.lastRequest();
    EXPECT_TRUE(followed.startsWith("GET /redirected HTTP/1.1\r\n")) << followed.toStdString();
    EXPECT_FALSE(followed.contains("a=1&b=2")) << followed.toStdString();
    EXPECT_FALSE(followed.toLower().contains("\r\ncontent-")) << followed.toStdString();
}

// A redirect is judged as the first address is: form data goes on in the clear only to a loopback host. A
// 307 that would carry the form over http from loopback to another host fails with that reason, which
// says it was refused before the name was looked up or anything sent; a 307 to loopback carries it on.
TEST_F(HttpClientE2ETest, ARedirectCarriesFormDataInTheClearOnlyToLoopback)
{
    PlainServer plain([](httplib::Server& routes) {
        routes.Post("/away", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("http://gateway.example.test/webservice/initiateLink", 307);
        });
        routes.Post("/near", [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect("http://" + request.get_header_value("Host") + "/echo", 307);
        });
        routes.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.body, "text/plain");
        });
    });
    auto client = clientTrusting(bundle);

    const auto away = send(client, formPost(plain.url("/away"), "a=1&b=2"));
    const auto near = send(client, formPost(plain.url("/near"), "a=1&b=2"));

    ASSERT_TRUE(away && near) << "no outcome in time";
    EXPECT_EQ(
        away->error, "Refused to send form data in the clear: a redirect to gateway.example.test must use https.");
    EXPECT_EQ(near->body, "a=1&b=2") << near->error.value_or("");
}

// Twenty redirects are followed, as browsers do; the twenty-first is refused.
TEST_F(HttpClientE2ETest, RedirectsAreFollowedTwentyTimesAtMost)
{
    auto client = clientTrusting(bundle);

    const auto followed = send(client, HttpRequest(*Url::parse(server.url("/hops/20"))));
    const auto refused = send(client, HttpRequest(*Url::parse(server.url("/hops/21"))));

    ASSERT_TRUE(followed && refused) << "no outcome in time";
    EXPECT_EQ(followed->body, "arrived") << followed->error.value_or("");
    EXPECT_EQ(refused->error, "Too many redirects") << refused->statusCode;
}

// The deadline runs from the exchange's start through every redirect: a chain of hops, each far within it,
// ends timed out once the whole chain has taken longer.
TEST_F(HttpClientE2ETest, TheDeadlineHoldsAcrossRedirects)
{
    auto client = clientTrusting(bundle);
    HttpRequest request(*Url::parse(server.url("/slow-hops/9"))); // ten hops of half a second
    request.deadlineSeconds = 2;

    const auto reply = send(client, request);

    ASSERT_TRUE(reply) << "no outcome in time";
    EXPECT_EQ(reply->error, HttpResponse::timedOut().error) << reply->statusCode << " " << reply->body.value_or("");
}

// The cookies a server sets go with the later requests of the same lane, as a browser session keeps them,
// and only with those: each lane keeps its own.
TEST_F(HttpClientE2ETest, ACookieTheServerSetsGoesWithLaterRequestsOfItsLane)
{
    auto client = clientTrusting(bundle);

    ASSERT_TRUE(downloaded(client, server.url("/cookie"), 1024)) << "no outcome in time";
    ASSERT_TRUE(send(client, formPost(server.url("/echo"), "a=1"))) << "no outcome in time";
    EXPECT_EQ(server.seen().cookie, "") << "a download's cookie went with an exchange";
    ASSERT_TRUE(downloaded(client, server.url("/echo"), 1024)) << "no outcome in time";
    EXPECT_EQ(server.seen().cookie, "route=b7") << "a download";

    ASSERT_TRUE(send(client, HttpRequest(*Url::parse(server.url("/cookie"))))) << "no outcome in time";
    ASSERT_TRUE(send(client, formPost(server.url("/echo"), "a=1"))) << "no outcome in time";
    EXPECT_EQ(server.seen().cookie, "route=b7") << "an exchange";
}

TEST_F(HttpClientE2ETest, OnlyHttpAddressesAreFetched)
{
    auto client = clientTrusting(bundle);
    const auto reply = send(client, HttpRequest(*Url::parse("ftp://127.0.0.1:" + std::to_string(server.port()) + "/echo")));

    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, "unsupported URL");
    EXPECT_EQ(server.seen().count, 0);
}

TEST_F(HttpClientE2ETest, BackgroundDownloadsStopAtTheSizeCap)
{
    auto client = clientTrusting(bundle);

    const auto fits = downloaded(client, server.url("/bytes/4096"), 4096);
    const auto tooBig = downloaded(client, server.url("/bytes/3000000"), 65536);

    ASSERT_TRUE(fits && tooBig) << "no download result in time";
    EXPECT_EQ(fits->body, std::string(4096, 'b'));
    EXPECT_EQ(tooBig->error, HttpResponse::tooLarge(65536).error);
    EXPECT_EQ(tooBig->body, std::nullopt);
}

// A reply that keeps coming, a byte well within the no-progress limit, ends at the request's deadline
// (its own, or its client's when that is sooner) as a time-out, downloads included.
TEST_F(HttpClientE2ETest, ATrickledReplyEndsAtTheDeadline)
{
    MisbehavingServer slow;
    slow.answer("/", MisbehavingServer::Reply::trickled);
    ASSERT_TRUE(slow.listening());
    HttpClient patient(std::make_shared<CurlHttpTransport>());
    HttpClient hurried(std::make_shared<CurlHttpTransport>());
    hurried.setDeadline(1);
    auto ownDeadline = formPost(slow.url("/webservice/retryCancelled"), "access_key=AK&status=1");
    ownDeadline.deadlineSeconds = 1;
    const std::pair<std::string, std::function<std::optional<HttpResponse>()>> exchanges[] = {
        { "the request's deadline", [&] { return send(patient, ownDeadline); } },
        { "the client's deadline", [&] { return send(hurried, formPost(slow.url("/upi/submit"), "a=1")); } },
        { "a download", [&] { return downloaded(hurried, slow.url("/images/banks/harbour.png"), 4096); } },
    };

    for (const auto& [name, exchange] : exchanges) {
        const auto reply = exchange();
        ASSERT_TRUE(reply) << name << ": no outcome in time";
        EXPECT_EQ(reply->error, HttpResponse::timedOut().error) << name;
        EXPECT_EQ(reply->body, std::nullopt) << name;
    }
    EXPECT_EQ(slow.requests(), 3);
}

// However much a server sends, a reply is refused past the cap while it streams (at once when its
// length says so): the request ends as too large long before the server could send it all, and none
// of it is kept. A reply of a few megabytes, far more than a gateway's, still arrives whole.
TEST_F(HttpClientE2ETest, AReplyPastTheCapIsRefusedWhileItStreams)
{
    MisbehavingServer flooding;
    flooding.answer("/webservice/initiateLink", MisbehavingServer::Reply::flood);
    flooding.answer("/webservice/getEMIOptions", MisbehavingServer::Reply::announcedFlood);
    ASSERT_TRUE(flooding.listening());
    HttpClient client(std::make_shared<CurlHttpTransport>());
    constexpr qint64 gigabyte = qint64(1) << 30;

    for (const char* path : { "/webservice/initiateLink", "/webservice/getEMIOptions" }) {
        const qint64 before = flooding.bytesSent();
        const auto reply = send(client, formPost(flooding.url(path), "a=1"));
        ASSERT_TRUE(reply) << path << ": no outcome in time";
        EXPECT_TRUE(reply->failed()) << path;
        EXPECT_NE(reply->error.value_or("").find("exceeds the maximum size"), std::string::npos) << path;
        EXPECT_EQ(reply->body, std::nullopt) << path;
        EXPECT_LT(flooding.bytesSent() - before, gigabyte / 16) << path << ": the client went on reading";
        ASSERT_TRUE(tarnwick::waitFor([&] { return flooding.openConnections() == 0; })) << path << ": left open";
    }

    const auto large = send(clientTrusting(bundle), HttpRequest(*Url::parse(server.url("/bytes/4194304"))));
    ASSERT_TRUE(large) << "no outcome in time";
    EXPECT_EQ(large->body.value_or("").size(), 4194304u) << large->error.value_or("");
}

// A reply the deadline cuts short is a time-out with no body, however much of it came: here a compressed
// stream of blanks that never ends, still below its cap at the deadline.
TEST_F(HttpClientE2ETest, AReplyCutShortByTheDeadlineIsATimeOut)
{
    auto client = clientTrusting(bundle);
    HttpRequest flood(*Url::parse(server.url("/flood")));
    flood.deadlineSeconds = 3;

    const auto reply = send(client, flood);

    ASSERT_TRUE(reply) << "no outcome in time";
    EXPECT_EQ(reply->error, HttpResponse::timedOut().error) << reply->statusCode;
    EXPECT_FALSE(reply->body.has_value()) << reply->body.value_or("").size() << " bytes of body kept";
}

// Downloads have connections of their own: a gateway post goes out and comes back while the server
// holds a hundred logos.
TEST_F(HttpClientE2ETest, HeldDownloadsDoNotHoldBackAGatewayPost)
{
    MisbehavingServer holding;
    holding.answer("/images/", MisbehavingServer::Reply::held);
    ASSERT_TRUE(holding.listening());
    HttpClient client(std::make_shared<CurlHttpTransport>());
    int downloadsEnded = 0;
    for (int i = 0; i < 100; ++i) {
        client.download(*Url::parse(holding.url("/images/banks/" + std::to_string(i) + ".png")),
            [&downloadsEnded](const HttpResponse&) { ++downloadsEnded; });
    }
    ASSERT_TRUE(tarnwick::waitFor([&] { return holding.requests() > 0; })) << "no download reached the server";

    const auto cancel = send(client, formPost(holding.url("/webservice/retryCancelled"), "access_key=AK&status=1"));

    ASSERT_TRUE(cancel) << "no outcome in time";
    EXPECT_EQ(cancel->body, R"({"status":true})") << cancel->error.value_or("");
    EXPECT_EQ(downloadsEnded, 0) << "the post came back only as the held downloads ended";
}

// However fast a reply streams in and however long the main thread is busy meanwhile, what the reply holds
// in memory never passes its cap by more than one read: the cap is judged on the network thread, as the
// bytes leave the socket. Over https and plain http, for a gateway post and a download alike.
TEST_F(HttpClientE2ETest, WhatAReplyHoldsStaysWithinItsCapWhileTheMainThreadIsBusy)
{
    std::atomic<int> plainStreams = 0;
    PlainServer plain([&plainStreams](httplib::Server& routes) { serveEndlessStream(routes, plainStreams); });
    constexpr std::size_t cap = 4 * 1024 * 1024;
    // The most a transport reads from a socket at once, with room to spare: a reply held past its cap by
    // more than that was read on beyond it, as a reader that queues what it reads does.
    constexpr std::size_t oneRead = 64 * 1024;
    std::atomic<std::size_t> mostHeld = 0;
    auto client = clientTrusting(bundle, [&mostHeld](std::size_t held) {
        for (std::size_t seen = mostHeld; held > seen && !mostHeld.compare_exchange_weak(seen, held);) { }
    });
    struct Road {
        std::string name;
        std::string url;
        std::function<int()> streams;
    };
    const Road roads[] = {
        { "https", server.url("/stream"), [&] { return server.streams(); } },
        { "http", plain.url("/stream"), [&] { return plainStreams.load(); } },
    };

    for (const auto& road : roads) {
        for (const bool download : { false, true }) {
            const std::string name = road.name + (download ? " download" : " post");
            mostHeld = 0;
            const int before = road.streams();
            std::optional<HttpResponse> outcome;
            const auto report = [&outcome](const HttpResponse& response) { outcome = response; };
            if (download) {
                client.download(*Url::parse(road.url), report, cap);
            } else {
                auto post = formPost(road.url, "a=1");
                post.maxBodyBytes = cap;
                client.send(post, report);
            }
            ASSERT_TRUE(tarnwick::waitFor([&] { return road.streams() > before || outcome; })) << name << ": nothing streamed";
            std::this_thread::sleep_for(std::chrono::seconds(1)); // the main thread is busy as the reply streams in
            ASSERT_TRUE(tarnwick::waitFor([&] { return outcome.has_value(); })) << name << ": no outcome in time";

            EXPECT_EQ(outcome->error, HttpResponse::tooLarge(cap).error) << name;
            EXPECT_LE(mostHeld.load(), cap + oneRead) << name;
            EXPECT_GT(mostHeld.load(), cap) << name << ": the probe saw the reply reach its cap";
        }
    }
}

// A reply the server cuts short by dropping the connection is a failed request, not an answer with part
// of its body: whether its announced length was not reached or its chunks never ended, for a gateway
// post and a download alike.
TEST_F(HttpClientE2ETest, AReplyCutShortByADroppedConnectionFails)
{
    MisbehavingServer dropping;
    dropping.answer("/length/", MisbehavingServer::Reply::cutShort);
    dropping.answer("/chunked/", MisbehavingServer::Reply::chunkedCutShort);
    ASSERT_TRUE(dropping.listening());
    HttpClient client(std::make_shared<CurlHttpTransport>());

    for (const std::string path : { "/length/webservice/initiateLink", "/chunked/webservice/initiateLink" }) {
        const std::pair<std::string, std::optional<HttpResponse>> outcomes[] = {
            { "post " + path, send(client, formPost(dropping.url(path), "a=1")) },
            { "download " + path, downloaded(client, dropping.url(path), 4096) },
        };
        for (const auto& [name, reply] : outcomes) {
            ASSERT_TRUE(reply) << name << ": no outcome in time";
            EXPECT_TRUE(reply->failed()) << name << ": taken for an answer with status " << reply->statusCode;
            EXPECT_EQ(reply->body, std::nullopt) << name;
        }
    }
}

// A reply that breaks HTTP fails naming what is wrong with it, not as a connection closed early or a lack of
// memory: a header that never ends, interim replies that never end, a header line of 120 KiB, a chunk size
// that is no number.
TEST_F(HttpClientE2ETest, ABrokenReplyFailsNamingWhatIsWrongWithIt)
{
    using Reply = MisbehavingServer::Reply;
    const std::string headerTooLarge = "The reply's header is too large.";
    const std::tuple<std::string, Reply, std::string> cases[] = {
        { "/header-flood/", Reply::headerFlood, headerTooLarge },
        { "/interim-flood/", Reply::interimFlood, headerTooLarge },
        { "/huge-header-line/", Reply::hugeHeaderLine, headerTooLarge },
        { "/bad-chunk-size/", Reply::badChunkSize, "The reply's chunked body is malformed." },
    };
    MisbehavingServer breaking;
    for (const auto& [prefix, reply, error] : cases)
        breaking.answer(prefix, reply);
    ASSERT_TRUE(breaking.listening());
    HttpClient client(std::make_shared<CurlHttpTransport>());

    for (const auto& [prefix, kind, error] : cases) {
        const auto reply = send(client, formPost(breaking.url(prefix + "webservice/initiateLink"), "a=1"));
        ASSERT_TRUE(reply) << prefix << ": no outcome in time";
        EXPECT_EQ(reply->error, error) << prefix;
        EXPECT_EQ(reply->body, std::nullopt) << prefix;
    }
}

// A reply's header is read up to 64 KiB, from its status line to the blank line that ends it; one a single
// byte longer is refused as too large.
TEST_F(HttpClientE2ETest, AReplysHeaderIsReadUpTo64KiB)
{
    MisbehavingServer edge;
    edge.answer("/at-cap/", MisbehavingServer::Reply::headerAtCap);
    edge.answer("/past-cap/", MisbehavingServer::Reply::headerPastCap);
    ASSERT_TRUE(edge.listening());
    HttpClient client(std::make_shared<CurlHttpTransport>());

    const auto atCap = send(client, formPost(edge.url("/at-cap/webservice/initiateLink"), "a=1"));
    const auto pastCap = send(client, formPost(edge.url("/past-cap/webservice/initiateLink"), "a=1"));

    ASSERT_TRUE(atCap && pastCap) << "no outcome in time";
    EXPECT_EQ(atCap->body, "{}") << atCap->error.value_or("");
    EXPECT_EQ(pastCap->error, "The reply's header is too large.");
    EXPECT_EQ(pastCap->body, std::nullopt);
}

// A reply whose announced length passes the cap by a single byte is refused as its headers arrive: its
// body, a byte every 100 ms, would take far longer than the deadline to come. One announcing exactly the
// cap is read (and here ends at the deadline).
TEST_F(HttpClientE2ETest, AReplyAnnouncedJustPastTheCapIsRefusedAtItsHeaders)
{
    MisbehavingServer slow;
    slow.answer("/", MisbehavingServer::Reply::trickled); // announces 1,000 bytes
    ASSERT_TRUE(slow.listening());
    HttpClient client(std::make_shared<CurlHttpTransport>());
    client.setDeadline(2);
    const auto post = [&](std::size_t cap) {
        auto request = formPost(slow.url("/webservice/initiateLink"), "a=1");
        request.maxBodyBytes = cap;
        return send(client, request);
    };
    const std::pair<std::string, std::optional<HttpResponse>> refused[] = {
        { "post", post(999) },
        { "download", downloaded(client, slow.url("/images/banks/harbour.png"), 999) },
    };
    for (const auto& [name, reply] : refused) {
        ASSERT_TRUE(reply) << name << ": no outcome in time";
        EXPECT_EQ(reply->error, HttpResponse::tooLarge(999).error) << name;
    }

    const auto fits = post(1000);
    ASSERT_TRUE(fits) << "no outcome in time";
    EXPECT_EQ(fits->error, HttpResponse::timedOut().error);
}

// A compressed reply of some kilobytes that would inflate far past its cap is refused as it passes the cap,
// as it is inflated, with a reason a person can read.
TEST_F(HttpClientE2ETest, ACompressionBombEndsWithAClearError)
{
    auto client = clientTrusting(bundle);

    const auto reply = send(client, HttpRequest(*Url::parse(server.url("/bomb"))));

    ASSERT_TRUE(reply) << "no outcome in time";
    EXPECT_TRUE(reply->failed());
    EXPECT_EQ(reply->body, std::nullopt);
    EXPECT_EQ(reply->error, HttpResponse::tooLarge(HttpRequest::defaultMaxBodyBytes).error);
}

// A transport that ends drops the outcomes already on their way to the main thread, wherever it ends: none
// of their completions runs.
TEST_F(HttpClientE2ETest, ATransportEndedOffTheMainThreadRunsNoneOfItsCompletions)
{
    auto transport = std::make_shared<CurlHttpTransport>(CurlHttpTransport::Settings { bundle, {} });
    bool ran = false;
    for (int i = 0; i < 3; ++i)
        transport->start(HttpRequest(*Url::parse(server.url("/echo"))), [&ran](HttpResponse) { ran = true; });
    // The main thread stays away while the answers come and their outcomes queue for it.
    for (int i = 0; i < 1000 && server.seen().count < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::thread([&transport] { transport.reset(); }).join();
    tarnwick::waitFor([] { return false; }, 0.5);

    EXPECT_EQ(server.seen().count, 3) << "the requests were answered";
    EXPECT_FALSE(ran);
}

// A transport that ends while a reply streams in as fast as loopback carries it, as an application quits,
// stops reading at once, without a word.
TEST_F(HttpClientE2ETest, ATransportEndedDuringAnEndlessStreamStops)
{
    std::atomic<std::size_t> held = 0;
    auto transport = std::make_shared<CurlHttpTransport>(
        CurlHttpTransport::Settings { bundle, [&held](std::size_t bytes) { held = bytes; } });
    bool ran = false;
    HttpRequest stream(*Url::parse(server.url("/stream")));
    stream.maxBodyBytes = std::size_t(1) << 40;
    transport->start(stream, [&ran](HttpResponse) { ran = true; });
    ASSERT_TRUE(tarnwick::waitFor([&] { return held > 0; })) << "nothing streamed";

    auto ended = std::async(std::launch::async, [&transport] { transport.reset(); });

    ASSERT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the transport did not stop";
    tarnwick::waitFor([] { return false; }, 0.2);
    EXPECT_FALSE(ran);
}

} // namespace
