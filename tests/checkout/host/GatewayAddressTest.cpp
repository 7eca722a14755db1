#include "checkout/host/GatewayAddress.h"
#include "checkout/host/GatewayPost.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/paywithtarnwick_c.h"
#include "platform/testing/FakeNetwork.h"
#include "platform/testing/VirtualDispatcher.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <tuple>

namespace tarnwick {
namespace {

const std::optional<std::string> refused;

TEST(GatewayAddressTest, OnlyHttpsOriginsOrLoopbackHttpAreUsed)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        { "https://gateway.example.test", "https://gateway.example.test" },
        { "https://gateway.example.test:8443/", "https://gateway.example.test:8443" },
        { "HTTPS://Gateway.Example.Test", "HTTPS://Gateway.Example.Test" },
        { "http://127.0.0.1:8080/", "http://127.0.0.1:8080" },
        { "http://127.9.9.9", "http://127.9.9.9" },
        { "http://[::1]:9", "http://[::1]:9" },
        { "http://localhost:9", "http://localhost:9" },
        { "http://gateway.example.test", refused },
        { "http://128.0.0.1", refused },
        { "http://localhost.example.test", refused },
        { "https://gateway.example.test/pay", refused },
        { "https://gateway.example.test//", refused },
        { "https://gateway.example.test?mode=test", refused },
        { "https://gateway.example.test/#top", refused },
        { "https://merchant:secret@gateway.example.test", refused },
        { "ftp://gateway.example.test", refused },
        { "gateway.example.test", refused },
        { "", refused },
    };
    for (const auto& [address, expected] : cases) {
        std::string error;
        EXPECT_EQ(GatewayAddress::checked(address, &error), expected) << address;
        EXPECT_EQ(error.empty(), expected.has_value()) << address;
    }
}

class SettingsTest : public testing::Test {
protected:
    void TearDown() override { CheckoutSettings::apply(saved_); }
    const CheckoutSettings saved_ = CheckoutSettings::current();
};

TEST_F(SettingsTest, ABadAddressRefusesTheWholeChange)
{
    CheckoutSettings wanted = saved_;
    wanted.productionBaseUrl = "https://live.example.test/";
    wanted.keyTag = "org.example.changed";
    wanted.testBaseUrl = "http://trial.example.test";
    std::string error;

    EXPECT_FALSE(CheckoutSettings::apply(wanted, &error));
    EXPECT_NE(error.find("http://trial.example.test"), std::string::npos) << error;
    EXPECT_NE(error.find("https"), std::string::npos) << error;
    const char* refusal = tarnwick_apply_settings("https://live.example.test/path", nullptr, nullptr, nullptr, "x");
    ASSERT_NE(refusal, nullptr);
    EXPECT_NE(std::string(refusal).find("path"), std::string::npos) << refusal;
    const CheckoutSettings now = CheckoutSettings::current();
    EXPECT_EQ(now.productionBaseUrl, saved_.productionBaseUrl);
    EXPECT_EQ(now.testBaseUrl, saved_.testBaseUrl);
    EXPECT_EQ(now.keyTag, saved_.keyTag);

    wanted.testBaseUrl = "http://127.0.0.1:8080/";
    EXPECT_TRUE(CheckoutSettings::apply(wanted, &error));
    EXPECT_EQ(CheckoutSettings::current().productionBaseUrl, "https://live.example.test");
    EXPECT_EQ(CheckoutSettings::current().testBaseUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(tarnwick_apply_settings(nullptr, "https://trial.example.test", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CheckoutSettings::current().testBaseUrl, "https://trial.example.test");
}

// The host may shorten the time any request of the checkout takes, gateway posts and logos alike; a
// deadline out of its range refuses the whole change.
TEST_F(SettingsTest, TheRequestDeadlineReachesEveryRequest)
{
    platform::testing::VirtualTime time;
    platform::testing::FakeNetwork network;
    CheckoutSettings wanted = saved_;
    wanted.testBaseUrl = "https://trial.example.test";
    std::string error;
    for (const double outOfRange : { 0.0, -5.0, 60.5, std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN() }) {
        wanted.requestDeadlineSeconds = outOfRange;
        EXPECT_FALSE(CheckoutSettings::apply(wanted, &error)) << outOfRange;
        EXPECT_NE(error.find("deadline"), std::string::npos) << error;
        EXPECT_EQ(CheckoutSettings::current().testBaseUrl, saved_.testBaseUrl) << outOfRange;
    }
    wanted.requestDeadlineSeconds = 5;
    ASSERT_TRUE(CheckoutSettings::apply(wanted, &error)) << error;

    GatewayPost::send("https://trial.example.test/webservice/retryCancelled", { { "status", "1" } },
        [](const platform::HttpResponse&) {});
    platform::HttpClient::shared().download(
        *platform::Url::parse("https://trial.example.test/images/banks/harbour.png"), [](const platform::HttpResponse&) {});
    const auto requests = network.http().requests();
    ASSERT_EQ(requests.size(), 2U);
    for (const auto& request : requests)
        EXPECT_EQ(request.deadlineSeconds, 5.0) << request.url.text();
}

// Even a path that bypasses the settings cannot post the form in the clear off this machine.
TEST(GatewayPostTest, FormDataIsNeverPostedInTheClearBeyondLoopback)
{
    platform::testing::VirtualTime time;
    platform::testing::FakeNetwork network;
    network.http().respondAlways("", platform::HttpResponse::answer(200, "{}"));
    const std::tuple<std::string, bool, std::optional<std::string>> addresses[] = {
        { "http://gateway.example.test/webservice/initiateLink", false,
            "Refused to send form data in the clear: the gateway address must use https." },
        { "http://10.0.0.8:8080/webservice/initiateLink", false,
            "Refused to send form data in the clear: the gateway address must use https." },
        { "ftp://gateway.example.test/webservice/initiateLink", false, "unsupported URL" },
        { "https://gateway.example.test/webservice/initiateLink", true, std::nullopt },
        { "http://127.0.0.1:8080/webservice/initiateLink", true, std::nullopt },
    };
    for (const auto& [address, sent, error] : addresses) {
        const auto before = network.http().requests().size();
        std::vector<platform::HttpResponse> outcomes;
        GatewayPost::send(address, { { "email", "asha@example.com" }, { "hash", "abc" } },
            [&outcomes](const platform::HttpResponse& response) { outcomes.push_back(response); });
        time->runUntilIdle();
        ASSERT_EQ(outcomes.size(), 1U) << address;
        EXPECT_EQ(outcomes[0].error, error) << address;
        EXPECT_EQ(network.http().requests().size() - before, sent ? 1U : 0U) << address;
    }
}

} // namespace
} // namespace tarnwick
