#include "MisbehavingServer.h"
#include "SilentNameServer.h"
#include "WaitFor.h"

#include "platform/net/CurlHttpTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

using namespace tarnwick::platform;
using tarnwick::waitFor;
using tarnwick::e2e::MisbehavingServer;
using tarnwick::e2e::SilentNameServer;

namespace {

// Run by silent-name-server.sh, which looks names up through the address it names, in a mount namespace
// of the run's own: a network whose name server never answers.
class SilentNameServerE2ETest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* address = std::getenv("TARNWICK_SILENT_NAME_SERVER");
        if (address == nullptr)
            GTEST_SKIP() << "Needs a private resolv.conf naming a name server on loopback, which "
                            "silent-name-server.sh makes where it may make a mount namespace.";
        nameServer.emplace(address);
        ASSERT_TRUE(nameServer->listening()) << address;
    }

    static HttpRequest unresolvable(double deadlineSeconds)
    {
        HttpRequest request(*Url::parse("http://gateway.unanswered.test/webservice/initiateLink"));
        request.deadlineSeconds = deadlineSeconds;
        return request;
    }

    std::optional<SilentNameServer> nameServer;
};

// The deadline holds while the name is still looked up, and the lane goes on with the requests after it.
TEST_F(SilentNameServerE2ETest, DISABLED_ARequestEndsAtItsDeadlineWhileItsNameIsLookedUp)
{
    MisbehavingServer server;
    server.answer("/held", MisbehavingServer::Reply::held);
    ASSERT_TRUE(server.listening());
    CurlHttpTransport transport;
    std::optional<HttpResponse> unresolved;
    std::optional<HttpResponse> held;
    transport.start(unresolvable(1), [&](HttpResponse response) { unresolved = std::move(response); });
    HttpRequest onTheSameLane(*Url::parse(server.url("/held")));
    onTheSameLane.deadlineSeconds = 2;
    transport.start(onTheSameLane, [&](HttpResponse response) { held = std::move(response); });

    ASSERT_TRUE(waitFor([&] { return unresolved && held; }));
    EXPECT_TRUE(nameServer->heardQuery());
    EXPECT_EQ(unresolved->error, HttpResponse::timedOut().error);
    EXPECT_EQ(held->error, HttpResponse::timedOut().error);
}

// Ending the transport does not wait for a lookup under way, whichever thread it ends on.
TEST_F(SilentNameServerE2ETest, DISABLED_EndingTheTransportDuringALookupDoesNotWaitForIt)
{
    auto transport = std::make_unique<CurlHttpTransport>();
    bool reported = false;
    transport->start(unresolvable(600), [&reported](HttpResponse) { reported = true; });
    ASSERT_TRUE(waitFor([&] { return nameServer->heardQuery(); }));

    std::atomic<bool> ended = false;
    std::thread ending([&] {
        transport.reset();
        ended = true;
    });
    const bool endedDuringTheLookup = waitFor([&] { return ended.load(); });
    nameServer->answerAll();
    ending.join();

    EXPECT_TRUE(endedDuringTheLookup);
    EXPECT_FALSE(reported);
}

} // namespace
