#include "BankRoad.h"
#include "EmiEndpoints.h"
#include "PostedPayment.h"
#include "SandboxGateway.h"
#include "platform/foundation/Json.h"
#include "platform/testing/CommaDecimalLocale.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>

namespace tarnwick {
namespace {

    using platform::Json;
    using sandbox::BankRoad;

    // The sandbox's replies as a browser or the checkout reads them, posted over plain HTTP on loopback.
    class SandboxRepliesE2ETest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            sandbox::SandboxSettings settings;
            settings.https = false;
            gateway = std::make_unique<sandbox::SandboxGateway>(settings);
            ASSERT_TRUE(gateway->start());
            client = std::make_unique<httplib::Client>(gateway->baseUrl());
            accessKey = gateway->sessions().open({ { "txnid", "E2E-REPLIES-1" }, { "amount", "499.00" },
                                                     { "productinfo", "A book" }, { "firstname", "Asha" } },
                499);
        }
        void TearDown() override { gateway->stop(); }

        // The body of the reply to `fields` posted to `path`; empty when no reply came.
        std::string post(const std::string& path, const std::map<std::string, std::string>& fields) const
        {
            httplib::Params params;
            for (const auto& [name, value] : fields)
                params.emplace(name, value);
            const auto reply = client->Post(path, params);
            return reply ? reply->body : std::string();
        }
        Json emiOptions(const std::string& amount) const
        {
            const std::string reply
                = post(sandbox::EmiEndpoints::emiOptionsPath, { { "access_key", accessKey }, { "amount", amount } });
            return Json::parse(reply).value_or(Json::missing());
        }
        // The bank form of a net-banking payment, as the checkout's web view posts it.
        std::map<std::string, std::string> netBankingForm() const
        {
            std::map<std::string, std::string> form;
            for (const char* name : sandbox::PostedPayment::fieldNames)
                form[name] = "";
            form.insert_or_assign("access_key", accessKey);
            form.insert_or_assign("paymentoption", "netbankingview");
            form.insert_or_assign("mode_selected", "netbankingview");
            form.insert_or_assign("bankname", "HDFB");
            form.insert_or_assign("selected_coupon", "[]");
            form.insert_or_assign("isMobile", "1");
            form.insert_or_assign("device", "ios");
            form.insert_or_assign("userAgent", "userAgent");
            return form;
        }
        // The value of the page's hidden field `name`; empty when the page has none.
        static std::string hidden(const std::string& page, const std::string& name)
        {
            std::smatch match;
            const std::regex field("name=\"" + name + "\" value=\"([^\"]*)\"");
            return std::regex_search(page, match, field) ? match[1].str() : std::string();
        }
        // The `response_data` that a completion page defines.
        static Json responseData(const std::string& page)
        {
            std::smatch match;
            if (!std::regex_search(page, match, std::regex("var response_data = (.*);\n")))
                return Json::missing();
            return Json::parse(match[1].str()).value_or(Json::missing());
        }

        std::unique_ptr<sandbox::SandboxGateway> gateway;
        std::unique_ptr<httplib::Client> client;
        std::string accessKey;
    };

    // The sandbox runs inside a host whose C locale Qt set from the environment: its numbers keep a point.
    TEST_F(SandboxRepliesE2ETest, NumbersHaveAPointInACommaDecimalLocale)
    {
        const platform::testing::CommaDecimalLocale comma;
        if (!comma.isSet())
            GTEST_SKIP() << comma.whyNot();
        const Json emi = emiOptions("499");
        const Json plan = emi["data"][0]["emis"][0];
        EXPECT_EQ(plan["rate_of_interest"].string(), "13.00") << emi.compact();
        EXPECT_EQ(plan["emi_amount"].string(), "169.95") << emi.compact();
        EXPECT_EQ(emiOptions("299")["msg_desc"].string(), "EMI is available on amounts of 300.00 and above");

        const std::string bankPage = post(BankRoad::submitPath, netBankingForm());
        EXPECT_NE(bankPage.find("\u20B9506.49"), std::string::npos) << bankPage;
        const std::string toCompletion
            = post(BankRoad::authorizePath, { { "bank_ref", hidden(bankPage, "bank_ref") }, { "decision", "approve" } });
        const Json outcome = responseData(post(BankRoad::completionPath, { { "token", hidden(toCompletion, "token") } }));
        EXPECT_EQ(outcome["status"].string(), "success") << outcome.compact();
        EXPECT_EQ(outcome["net_amount_debit"].string(), "506.49") << "499.00 with the 1.5 % net banking fee";
    }

    // A browser posts a form again by itself when a kept-alive connection closed before the reply: every
    // page of the bank road answers the same post of the same transaction with the same page, and the
    // payment is taken once.
    TEST_F(SandboxRepliesE2ETest, TheSamePostOfATransactionGetsTheSamePage)
    {
        const std::string bankPage = post(BankRoad::submitPath, netBankingForm());
        ASSERT_FALSE(hidden(bankPage, "bank_ref").empty()) << bankPage;
        EXPECT_EQ(post(BankRoad::submitPath, netBankingForm()), bankPage) << "the bank form posted again";

        const std::map<std::string, std::string> approval {
            { "bank_ref", hidden(bankPage, "bank_ref") }, { "decision", "approve" }
        };
        const std::string toCompletion = post(BankRoad::authorizePath, approval);
        ASSERT_FALSE(hidden(toCompletion, "token").empty()) << toCompletion;
        EXPECT_EQ(post(BankRoad::authorizePath, approval), toCompletion) << "the bank's approval posted again";

        const std::map<std::string, std::string> completion { { "token", hidden(toCompletion, "token") } };
        const std::string completionPage = post(BankRoad::completionPath, completion);
        EXPECT_EQ(responseData(completionPage)["status"].string(), "success") << completionPage;
        EXPECT_EQ(post(BankRoad::completionPath, completion), completionPage) << "the completion posted again";
        EXPECT_EQ(gateway->sessions().find(accessKey)->state, "paid");

        // Another post of the same transaction is a new one, and the closed session refuses it.
        auto other = netBankingForm();
        other["bankname"] = "ICIB";
        const std::string refusal = post(BankRoad::submitPath, other);
        EXPECT_EQ(responseData(post(BankRoad::completionPath, { { "token", hidden(refusal, "token") } }))["error_Message"].string(),
            "The session is already closed");
    }

    // A browser opens connections ahead of need and may send nothing on them. The sandbox waits a minute
    // for a slow client's request, but a stop (a host quitting) ends such a connection at once instead of
    // waiting that minute out, over plain HTTP and over TLS alike.
    TEST(SandboxStopE2ETest, AStopEndsAConnectionThatNeverSentItsRequest)
    {
        for (const bool https : { false, true }) {
            sandbox::SandboxSettings settings;
            settings.https = https;
            sandbox::SandboxGateway gateway(settings);
            ASSERT_TRUE(gateway.start());
            const int connection = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(gateway.port()));
            inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
            ASSERT_EQ(connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            // Well under the server's own minute: a connection still open then was not ended by the stop.
            const timeval patience { 20, 0 };
            setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);

            std::thread stopping([&gateway] { gateway.stop(); });
            char byte = 0;
            const auto received = recv(connection, &byte, 1, 0);
            const int error = errno;
            // Closed by the sandbox's stop; or reset, when the stop came before the sandbox had accepted it.
            EXPECT_TRUE(received == 0 || (received < 0 && error == ECONNRESET))
                << (https ? "https" : "http") << ": received " << received << ", " << std::strerror(error);
            stopping.join();
            close(connection);
        }
    }

} // namespace
} // namespace tarnwick
