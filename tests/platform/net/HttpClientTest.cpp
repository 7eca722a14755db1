/*
 * Tests the client that sits between callers and an HTTP transport: it builds requests, applies
 * size caps and deadlines, refuses foreign addresses, and delivers completions on the main queue.
 * A fake transport records what it is given and answers either from prepared responses or when a
 * test tells it to. Completions wait until the virtual clock's runUntilIdle is called, so a test
 * starts requests, runs the queue and then looks at what was recorded. Requests themselves reach
 * the transport during the call, without running the queue.
 */
#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/FakeNetwork.h"
#include "platform/testing/VirtualDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tarnwick::platform;
using tarnwick::platform::testing::FakeHttpTransport;
using tarnwick::platform::testing::FakeNetwork;
using tarnwick::platform::testing::VirtualTime;

namespace {

Url url(const std::string& text)
{
    // The result is used unchecked, so the text must be one that parses. The odd addresses further
    // down rely on this: they parse, and it is the client that refuses them.
    return *Url::parse(text);
}

class HttpClientTest : public ::testing::Test {
protected:
    // Records each completion as it runs.
    HttpClient::Completion record(const std::string& label)
    {
        // The completion keeps a pointer to the fixture, so it may outlive a client but not the
        // test.
        return [this, label](const HttpResponse& response) { seen.emplace_back(label, response); };
    }

    // Declared first, so the virtual clock is in place before the client exists and goes only
    // after it.
    VirtualTime time;
    std::shared_ptr<FakeHttpTransport> transport = std::make_shared<FakeHttpTransport>();
    HttpClient client { transport };
    std::vector<std::pair<std::string, HttpResponse>> seen;
};

TEST_F(HttpClientTest, PostSendsMethodAddressHeadersAndBodyUnchanged)
{
    // The length counts 19 characters of text, a zero byte and 0xff. Both odd bytes must arrive,
    // so the body may not be treated as a C string or as UTF-8 on the way.
    const std::string body { "field=ab%2B%3D&raw=\0\xff", 21 };
    client.post(url("https://gw.example.test/webservice/initiateLink"),
        { { "Content-Type", "application/x-www-form-urlencoded; charset=utf-8" },
            { "Accept", "application/json; charset=utf-8" } },
        body, record("post"));
    client.get(url("http://gw.example.test/logo.png"), record("get"));

    const auto requests = transport->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].url.text(), "https://gw.example.test/webservice/initiateLink");
    EXPECT_EQ(requests[0].headers,
        (HttpClient::Headers { { "Content-Type", "application/x-www-form-urlencoded; charset=utf-8" },
            { "Accept", "application/json; charset=utf-8" } }));
    EXPECT_EQ(requests[0].body, body);
    // Nothing was set on the client, so these are the defaults: 60 seconds for both limits and a
    // cap of 16 MiB.
    EXPECT_EQ(requests[0].timeoutSeconds, 60.0);
    EXPECT_EQ(requests[0].deadlineSeconds, 60.0);
    EXPECT_EQ(requests[0].maxBodyBytes, 16u * 1024 * 1024);
    EXPECT_EQ(requests[0].lane, HttpRequest::Lane::exchange);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_TRUE(requests[1].body.empty());
    EXPECT_EQ(requests[1].lane, HttpRequest::Lane::exchange);
}

// However a transport treated the cap, no reply past it reaches a completion.
TEST_F(HttpClientTest, NoReplyPastItsSizeCapIsHandedOn)
{
    // The same as the default cap, which the posts below rely on as they set none. One reply fits
    // it exactly and the next is a single byte longer.
    constexpr std::size_t cap = 16 * 1024 * 1024;
    transport->respond("/initiateLink", HttpResponse::answer(200, std::string(cap, ' ')));
    transport->respond("/initiateLink", HttpResponse::answer(200, std::string(cap + 1, ' ')));
    HttpRequest ownCap(url("https://gw.example.test/webservice/getEMIOptions"), "POST");
    ownCap.maxBodyBytes = 10;
    // Eleven bytes against a cap of ten. The status is 500, so the cap holds for error replies as
    // well.
    transport->respond("/getEMIOptions", HttpResponse::answer(500, std::string(11, ' ')));

    for (int i = 0; i < 2; ++i)
        client.post(url("https://gw.example.test/webservice/initiateLink"), {}, "a=1", record("session"));
    client.send(ownCap, record("emi"));
    time->runUntilIdle();

    ASSERT_EQ(seen.size(), 3u);
    // The cap is inclusive: a body of exactly that size passes, and one byte more loses the body
    // and leaves an error naming the cap that applied.
    EXPECT_EQ(seen[0].second.body->size(), cap);
    EXPECT_EQ(seen[1].second.body, std::nullopt);
    EXPECT_EQ(seen[1].second.error, HttpResponse::tooLarge(cap).error);
    EXPECT_EQ(seen[2].second.error, HttpResponse::tooLarge(10).error);
}

// The client's deadline shortens every request it sends; a request's own shorter one still holds.
TEST_F(HttpClientTest, TheClientsDeadlineShortensItsRequests)
{
    // The smaller value wins: the default of 60 seconds drops to 5, for downloads too, while the 2
    // seconds set on the request below stay 2.
    client.setDeadline(5);
    HttpRequest hurried(url("https://gw.example.test/upi/checkStatus"), "POST");
    hurried.deadlineSeconds = 2;

    client.post(url("https://gw.example.test/webservice/retryCancelled"), {}, "a=1", record("cancel"));
    client.download(url("https://gw.example.test/images/banks/harbour.png"), record("logo"));
    client.send(hurried, record("poll"));

    const auto requests = transport->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].deadlineSeconds, 5.0);
    EXPECT_EQ(requests[1].deadlineSeconds, 5.0);
    EXPECT_EQ(requests[2].deadlineSeconds, 2.0);
}

TEST_F(HttpClientTest, CompletionsRunLaterOnTheMainQueueWithWhatCameBack)
{
    transport->respond("/ok", HttpResponse::answer(500, R"({"status":0})"));
    transport->respond("/down", HttpResponse::failure("Connection refused"));

    client.get(url("https://gw.example.test/ok"), record("ok"));
    client.get(url("https://gw.example.test/down"), record("down"));
    // Both responses were prepared beforehand, so only the hand-over to the queue keeps the
    // completions from having run.
    EXPECT_TRUE(seen.empty()) << "never inside the call that started the request";
    time->runUntilIdle();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "ok");
    EXPECT_EQ(seen[0].second.body, R"({"status":0})");
    EXPECT_EQ(seen[0].second.statusCode, 500);
    // An HTTP error status is still an answer, with its body kept. Only a request that got no
    // answer counts as failed, and it carries an error and no body.
    EXPECT_FALSE(seen[0].second.failed());
    EXPECT_EQ(seen[1].first, "down");
    EXPECT_EQ(seen[1].second.error, "Connection refused");
    EXPECT_EQ(seen[1].second.body, std::nullopt);
}

TEST_F(HttpClientTest, RepliesArriveInTheOrderTheServerAnswers)
{
    // No response is prepared for these paths, so both requests stay open until the test answers
    // them.
    client.get(url("https://gw.example.test/upi/checkStatus"), record("poll"));
    client.get(url("https://gw.example.test/upi/cancelupi"), record("withdraw"));
    time->runUntilIdle();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(transport->waitingCount(), 2u);

    // The text picks the second request, which is answered first. The later call without a text
    // takes the one still waiting.
    ASSERT_TRUE(transport->answer(HttpResponse::answer(200, "w"), "cancelupi"));
    time->runUntilIdle();
    ASSERT_TRUE(transport->answer(HttpResponse::answer(200, "p")));
    time->runUntilIdle();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "withdraw");
    EXPECT_EQ(seen[1].first, "poll");
    // With nothing left waiting, the fake reports that it had no request to answer.
    EXPECT_FALSE(transport->answer(HttpResponse::answer(200, "")));
}

TEST_F(HttpClientTest, AddressesOtherThanHttpFailAtOnceWithoutReachingTheTransport)
{
    // Two foreign schemes, an address without a scheme and an https address without a host.
    for (const char* text : { "file:///etc/passwd", "ftp://gw.example.test/x", "relative/logo.png", "https:/no-host" }) {
        client.get(url(text), record(text));
        client.download(url(text), record(text));
    }
    time->runUntilIdle();

    EXPECT_TRUE(transport->requests().empty());
    // Four addresses, each tried with get and download, make eight completions: a refused request
    // still reports back once, through the queue.
    ASSERT_EQ(seen.size(), 8u);
    for (const auto& [label, response] : seen) {
        EXPECT_EQ(response.error, "unsupported URL") << label;
    }
}

TEST_F(HttpClientTest, AReplyArrivesAfterTheClientThatStartedItIsGone)
{
    {
        // Gone at the end of this block with its request still open. The transport lives on in the
        // fixture, so the reply has somewhere to arrive.
        HttpClient shortLived(transport);
        shortLived.get(url("https://gw.example.test/emi"), record("emi"));
    }

    transport->answer(HttpResponse::answer(200, "{}"));
    time->runUntilIdle();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second.body, "{}");
}

// A transport replaced while it carries a request (a new CA bundle mid-checkout) still ends that request;
// it goes once the request has ended, and what starts afterwards goes out on the new one.
TEST_F(HttpClientTest, ARequestUnderWayWhenTheTransportIsReplacedStillCompletes)
{
    client.post(url("https://gw.example.test/webservice/retryCancelled"), {}, "a=1", record("cancel"));
    // A weak pointer watches the old transport without keeping it alive.
    const std::weak_ptr<FakeHttpTransport> replaced = transport;
    const auto next = std::make_shared<FakeHttpTransport>();
    client.setTransport(next);
    // Drops the fixture's own reference. With the client already switched over, only the request
    // under way can still hold the old transport.
    transport.reset();
    client.get(url("https://gw.example.test/emi"), record("emi"));

    {
        // Locked in a block of its own, as this strong reference would otherwise keep the
        // transport alive past the final check.
        const auto carrying = replaced.lock();
        ASSERT_NE(carrying, nullptr) << "the replaced transport went with the request under way";
        EXPECT_EQ(carrying->requests().size(), 1u);
        ASSERT_TRUE(carrying->answer(HttpResponse::answer(200, R"({"status":true})")));
    }
    time->runUntilIdle();

    // The request on the new transport is never answered, so the one completion seen is that of
    // the old transport's request.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "cancel");
    EXPECT_EQ(seen[0].second.body, R"({"status":true})");
    ASSERT_EQ(next->requests().size(), 1u);
    EXPECT_EQ(next->requests()[0].url.text(), "https://gw.example.test/emi");
    // Holds only after the queue has run, when the completed request has let go of its transport.
    EXPECT_TRUE(replaced.expired()) << "nothing keeps it once its request has ended";
}

TEST_F(HttpClientTest, DownloadsCompleteOnTheMainQueueWithinTheSizeCap)
{
    // One file fills the cap of 1024 bytes given below, the other exceeds it by one.
    transport->respondAlways("/small.png", HttpResponse::answer(200, std::string(1024, 'x')));
    transport->respondAlways("/big.png", HttpResponse::answer(200, std::string(1025, 'x')));
    for (const char* text : { "https://gw.example.test/small.png", "https://gw.example.test/big.png" }) {
        client.download(url(text), record(text), 1024);
    }
    EXPECT_TRUE(seen.empty());
    time->runUntilIdle();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second.body, std::string(1024, 'x'));
    EXPECT_EQ(seen[1].second.body, std::nullopt);
    EXPECT_EQ(seen[1].second.error, HttpResponse::tooLarge(1024).error);
    const auto requests = transport->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    // The cap travels with the request, so a transport can stop early; the client enforces it on
    // the reply in any case.
    EXPECT_EQ(requests[0].maxBodyBytes, 1024u);
    // Downloads use a lane of their own, apart from the exchange lane of get and post.
    EXPECT_EQ(requests[0].lane, HttpRequest::Lane::download);
}

TEST_F(HttpClientTest, TheSharedClientTalksToTheInstalledFake)
{
    // Declared outside the block because the completion writes to it by reference and it is read
    // after the fake network is gone.
    std::optional<HttpResponse> reply;
    {
        FakeNetwork network;
        network.http().respond("initiateLink", HttpResponse::answer(200, R"({"status":1})"));
        HttpClient::shared().post(url("https://gw.example.test/webservice/initiateLink"), {}, "a=1",
            [&](const HttpResponse& response) { reply = response; });
        // The queue runs while the fake network still exists, so the reply is delivered before the
        // block ends.
        time->runUntilIdle();
        EXPECT_EQ(network.http().requests().size(), 1u);
    }
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, R"({"status":1})");
}

} // namespace
