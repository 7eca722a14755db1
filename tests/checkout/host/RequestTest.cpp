#include "FixedGateways.h"

#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/Request.h"
#include "checkout/host/UserCancelCallBack.h"
#include "checkout/host/stringConstants.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/testing/FakeNetwork.h"
#include "platform/testing/VirtualDispatcher.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using platform::HttpResponse;
using platform::Json;

struct Report {
    std::string operation;
    std::string data;
    std::string status;
};

class RecordingCallBack : public PaymentCallBack, public UserCancelCallBack {
public:
    void initPaymentCallback(const std::shared_ptr<Payment>& payment, const std::string& error) override
    {
        reports.push_back({ "init", error, payment ? "record" : "none" });
    }
    void internalError(const std::string& errorJson, const std::string& status) override
    {
        reports.push_back({ "internalError", errorJson, status });
    }
    void userCancelCallback(const std::string& data, const std::string& status) override
    {
        reports.push_back({ "cancel", data, status });
    }
    std::vector<Report> reports;
};

class RequestTest : public testing::Test {
protected:
    void SetUp() override { stringConstants::setNavigationTitle("previous title"); }
    void TearDown() override { stringConstants::setNavigationTitle(std::nullopt); }

    // Starts a session for `payment` and answers it with `response`.
    void startSession(const HttpResponse& response)
    {
        network_.http().respond("/webservice/initiateLink", response);
        request_->initPayment();
        time_->runUntilIdle();
    }

    platform::testing::VirtualTime time_;
    platform::testing::FakeNetwork network_;
    FixedGateways gateways_;
    std::shared_ptr<Payment> payment_ = std::make_shared<Payment>(std::map<std::string, std::string> {
        { "txnid", "T-1" }, { "amount", "100" }, { "firstname", "Asha Rao" }, { "salt", "not-for-the-wire" } });
    std::shared_ptr<RecordingCallBack> callBack_ = std::make_shared<RecordingCallBack>();
    std::shared_ptr<Request> request_ = std::make_shared<Request>(payment_, callBack_);
};

const char* startedReply = R"({"status":true,"public_key":"KEY",
    "data":{"access_key":"AK","domain":"shop.example","customer_cards":[{"saved_card_id":1},{"saved_card_id":2}],
            "discount_code_list":[{"discount_code":"D1"}]}})";

TEST_F(RequestTest, SessionStartPostsTheFormToTheEnvironmentsAddress)
{
    const std::pair<std::optional<std::string>, std::string> modes[] = {
        { "test", "https://trial.gateway.test/webservice/initiateLink" },
        { "TEST", "https://live.gateway.test/webservice/initiateLink" },
        { "", "https://live.gateway.test/webservice/initiateLink" },
        { std::nullopt, "https://live.gateway.test/webservice/initiateLink" },
    };
    for (const auto& [mode, address] : modes) {
        payment_->mode = mode;
        request_->initPayment();
    }
    const auto requests = network_.http().requests();
    ASSERT_EQ(requests.size(), std::size(modes));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].url.text(), modes[i].second);
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].headers.size(), 2U);
        EXPECT_EQ(requests[i].value("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        EXPECT_EQ(requests[i].value("Accept"), "application/json; charset=utf-8");
        EXPECT_EQ(requests[i].timeoutSeconds, platform::HttpRequest::defaultTimeoutSeconds);
        EXPECT_EQ(requests[i].body.rfind("txnid=T-1&amount=100&", 0), 0U);
        EXPECT_NE(requests[i].body.find("firstname=Asha+Rao"), std::string::npos);
        EXPECT_EQ(requests[i].body.find("not-for-the-wire"), std::string::npos);
    }
}

TEST_F(RequestTest, StartedSessionFillsTheRecordThenReportsOnce)
{
    startSession(HttpResponse::answer(200, startedReply));
    ASSERT_EQ(callBack_->reports.size(), 1U);
    EXPECT_EQ(callBack_->reports[0].operation, "init");
    EXPECT_EQ(callBack_->reports[0].data, "");
    ASSERT_TRUE(payment_->payment_data);
    EXPECT_EQ((*payment_->payment_data)["public_key"].string(), "KEY");
    EXPECT_EQ(stringConstants::navigationTitle(), "shop.example");
    ASSERT_EQ(payment_->savedCards.size(), 2U);
    EXPECT_EQ(payment_->savedCards[1]["saved_card_id"].integer(), 2);
    ASSERT_EQ(payment_->discountCodeList.size(), 1U);
    EXPECT_FALSE(payment_->access_token);
}

TEST_F(RequestTest, StatusDecidesBetweenStartedAndRefused)
{
    const std::pair<const char*, bool> statuses[] = { { R"("yes")", true }, { "1", true }, { "true", true },
        { R"("TRUE")", true }, { "false", false }, { "0", false }, { R"("no")", false }, { "null", false } };
    for (const auto& [status, started] : statuses) {
        callBack_->reports.clear();
        payment_->payment_data.reset();
        startSession(HttpResponse::answer(200,
            std::string(R"({"status":)") + status + R"(,"msg":"Invalid hash","msg_desc":"Hash mismatch"})"));
        ASSERT_EQ(callBack_->reports.size(), 1U) << status;
        EXPECT_EQ(callBack_->reports[0].operation, started ? "init" : "internalError") << status;
        EXPECT_EQ(payment_->payment_data.has_value(), started) << status;
    }
    callBack_->reports.clear();
    startSession(HttpResponse::answer(200, R"({"msg":"Invalid hash","msg_desc":"Hash mismatch"})"));
    ASSERT_EQ(callBack_->reports.size(), 1U);
    EXPECT_EQ(callBack_->reports[0].status, StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE);
    const auto refusal = Json::parse(callBack_->reports[0].data);
    ASSERT_TRUE(refusal);
    EXPECT_EQ((*refusal)["msg_desc"].string(), "Hash mismatch");
    EXPECT_NE(callBack_->reports[0].data.find('\n'), std::string::npos);
}

TEST_F(RequestTest, EveryUnusableReplyEndsInOneServerError)
{
    const std::pair<const char*, HttpResponse> faults[] = {
        { "transport", HttpResponse::failure("Connection refused") },
        { "html 500", HttpResponse::answer(500, "<html><body>Internal Server Error</body></html>") },
        { "empty", HttpResponse::answer(200, "") },
        { "array", HttpResponse::answer(200, R"([{"status":true}])") },
        { "number", HttpResponse::answer(200, "1") },
    };
    for (const auto& [name, response] : faults) {
        callBack_->reports.clear();
        startSession(response);
        ASSERT_EQ(callBack_->reports.size(), 1U) << name;
        EXPECT_EQ(callBack_->reports[0].operation, "internalError") << name;
        EXPECT_EQ(callBack_->reports[0].status, "error_server_error") << name;
        EXPECT_FALSE(callBack_->reports[0].data.empty()) << name;
    }
    EXPECT_FALSE(payment_->payment_data);
    EXPECT_EQ(stringConstants::navigationTitle(), "previous title");
}

// A refusal nested 50,000 deep behind an escaped quote once slipped past the nesting limit, and
// writing it out for the host overflowed the stack.
TEST_F(RequestTest, AReplyNestedTooDeepIsUnreadable)
{
    const auto tooDeep = HttpResponse::answer(200,
        R"({"status":false,"msg":"a 6\" screen","data":)" + std::string(50000, '[') + std::string(50000, ']') + "}");
    startSession(tooDeep);
    network_.http().respond("/webservice/retryCancelled", tooDeep);
    request_->cancelPayment(callBack_, "1", "Changed my mind");
    time_->runUntilIdle();
    ASSERT_EQ(callBack_->reports.size(), 2U);
    EXPECT_EQ(callBack_->reports[0].operation, "internalError");
    EXPECT_EQ(callBack_->reports[0].data, "The gateway's reply could not be read");
    EXPECT_EQ(callBack_->reports[0].status, "error_server_error");
    EXPECT_EQ(callBack_->reports[1].operation, "cancel");
    EXPECT_EQ(callBack_->reports[1].data, "Error occuerd");
}

TEST_F(RequestTest, TransportFailureHandsOnItsDescription)
{
    startSession(HttpResponse::failure("Host unreachable"));
    ASSERT_EQ(callBack_->reports.size(), 1U);
    EXPECT_EQ(callBack_->reports[0].data, "Host unreachable");
}

TEST_F(RequestTest, MissingMembersOfDataLeaveTheirTargetsAlone)
{
    payment_->savedCards = { Json("kept") };
    startSession(HttpResponse::answer(200, R"({"status":true,"data":{"discount_code_list":"not a list"}})"));
    EXPECT_EQ(stringConstants::navigationTitle(), "");
    EXPECT_EQ(payment_->savedCards.size(), 1U);
    EXPECT_TRUE(payment_->discountCodeList.empty());

    stringConstants::setNavigationTitle("kept title");
    startSession(HttpResponse::answer(200, R"({"status":1})"));
    EXPECT_EQ(stringConstants::navigationTitle(), "kept title");
    EXPECT_EQ(callBack_->reports.size(), 2U);
    EXPECT_EQ(callBack_->reports[1].operation, "init");
}

TEST_F(RequestTest, ReplyAfterTheReceiverIsGoneIsDropped)
{
    network_.http().respond("/webservice/initiateLink", HttpResponse::answer(200, startedReply));
    request_->initPayment();
    std::weak_ptr<Request> request = request_;
    request_.reset();
    callBack_.reset();
    time_->runUntilIdle();
    EXPECT_FALSE(payment_->payment_data);
    EXPECT_TRUE(request.expired());
}

TEST_F(RequestTest, NoPostWithoutARecordOrReceiver)
{
    request_->setPayment(nullptr);
    request_->initPayment();
    request_->setPayment(payment_);
    request_->setPaymentCallBack({});
    request_->initPayment();
    EXPECT_TRUE(network_.http().requests().empty());
}

TEST_F(RequestTest, CancelPostsTheNoticeAndAlwaysAnswersOnce)
{
    payment_->access_token = "AK-1";
    const std::tuple<const char*, HttpResponse, std::string> cases[] = {
        { "object", HttpResponse::answer(200, R"({"status":true,"final_response":{"status":"userCancelled"}})"),
            "{\n  \"status\": true,\n  \"final_response\": {\n    \"status\": \"userCancelled\"\n  }\n}" },
        { "array", HttpResponse::answer(200, "[1]"), "Error occuerd" },
        { "not json", HttpResponse::answer(502, "<html></html>"), "Error occuerd" },
        { "transport", HttpResponse::failure("Network down"), "Network down" },
    };
    for (const auto& [name, response, data] : cases) {
        callBack_->reports.clear();
        network_.http().respond("/webservice/retryCancelled", response);
        request_->cancelPayment(callBack_, "1", "Changed my mind");
        time_->runUntilIdle();
        ASSERT_EQ(callBack_->reports.size(), 1U) << name;
        EXPECT_EQ(callBack_->reports[0].operation, "cancel");
        EXPECT_EQ(callBack_->reports[0].data, data) << name;
        EXPECT_EQ(callBack_->reports[0].status, "1");
    }
    const auto last = network_.http().requests().back();
    EXPECT_EQ(last.url.text(), "https://trial.gateway.test/webservice/retryCancelled");
    EXPECT_EQ(last.body, "access_key=AK-1&status=1&cancellation_reason=Changed+my+mind");
}

} // namespace
} // namespace tarnwick
