/*
 * Starts and cancels checkout sessions against a local gateway, over HTTPS and plain HTTP, and
 * checks that each attempt ends in exactly one report. SetUp() starts the gateway and points the
 * shared CheckoutSettings at it; TearDown() puts the earlier settings back. A test makes a signed
 * payment, passes it to startSession(), and then looks at the recorded reports, the payment's
 * record and what the gateway received. Reports have to be cleared before another attempt in the
 * same test, since the wait ends as soon as one is present.
 */
#include "ClosingServer.h"
#include "MerchantHash.h"
#include "SandboxGateway.h"
#include "WaitFor.h"
#include "checkout/host/FieldEncryption.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/Request.h"
#include "checkout/host/UserCancelCallBack.h"
#include "checkout/host/stringConstants.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/StorageLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace tarnwick {
namespace {

using sandbox::Fault;
using sandbox::SandboxGateway;

// Used both by the gateway and for the payments' hashes; the two must agree or the gateway answers
// "Hash mismatch".
const std::string salt = "e2e-salt-7c41";

// One call to the recorder. `operation` tells which callback it was, and `status` stays empty for
// "init", whose callback carries none.
struct Report {
    std::string operation;
    std::string data;
    std::string status;
};

// Takes both the payment and the cancel callbacks into one list, so a stray report of either sort
// shows up in the count.
class RecordingCallBack : public PaymentCallBack, public UserCancelCallBack {
public:
    void initPaymentCallback(const std::shared_ptr<Payment>&, const std::string& error) override
    {
        reports.push_back({ "init", error, "" });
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

// Lets whatever is still under way arrive, so that a second report would be seen.
void settle() { waitFor([] { return false; }, 0.3); }

// The parameter chooses the transport: true for HTTPS, false for plain HTTP.
class SessionStartE2ETest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        sandbox::SandboxSettings settings;
        settings.https = GetParam();
        settings.salt = salt;
        // The gateway is told to put its certificate authority here, and the client is given the
        // same path below as the authority to check against.
        settings.caOutPath = caFile_.string();
        gateway_ = std::make_unique<SandboxGateway>(settings);
        ASSERT_TRUE(gateway_->start());

        // Kept before anything is changed, because the settings are shared by the whole process
        // and later tests would otherwise talk to a stopped gateway.
        saved_ = CheckoutSettings::current();
        CheckoutSettings checkout = saved_;
        checkout.testBaseUrl = gateway_->baseUrl();
        // Without TLS there is no authority to check, so the path is left empty.
        checkout.caBundlePath = settings.https ? caFile_.string() : std::string();
        CheckoutSettings::apply(checkout);
        // Keeps stored data in memory, so a run leaves none of it on disk.
        platform::StorageLocation::setMemoryOnly();
    }
    void TearDown() override
    {
        CheckoutSettings::apply(saved_);
        gateway_->stop();
        // Removing a file that does not exist is no error, so this needs no check for the
        // transport.
        std::filesystem::remove(caFile_);
    }

    // `hashSalt` changes the hash alone. Any value but the default gives a payment that is
    // complete and well formed but wrongly signed.
    std::shared_ptr<Payment> makePayment(const std::string& hashSalt = salt) const
    {
        // Several values hold characters with a meaning in a posted form: "&", "+", "=", spaces
        // and a two-byte UTF-8 letter. They show whether the client escapes what it sends.
        std::map<std::string, std::string> data { { "txnid", "E2E-1" }, { "amount", "1250.50" },
            { "productinfo", "Two books & a pen" }, { "firstname", "Asha Rao+1" }, { "email", "asha@example.com" },
            { "phone", "9876543210" }, { "key", gateway_->profile().merchantKey() }, { "udf1", "caf\xC3\xA9=1" },
            { "salt", salt }, { "pay_mode", "test" } };
        // Computed last, over the finished fields, and added afterwards so that it is not part of
        // its own input.
        data["hash"] = sandbox::MerchantHash::compute(data, hashSalt);
        return std::make_shared<Payment>(data);
    }

    // Starts a session the way the checkout does (from a background queue) and waits for its report.
    void startSession(const std::shared_ptr<Payment>& payment)
    {
        auto request = std::make_shared<Request>(payment, callBack_);
        platform::DispatchQueue::global().async([request] { request->initPayment(); });
        // A failed assertion here leaves just this helper, not the test, so the tests count the
        // reports again themselves.
        ASSERT_TRUE(waitFor([this] { return !callBack_->reports.empty(); }));
        settle();
    }

    // The process id keeps runs going on at the same time from overwriting each other's file.
    std::filesystem::path caFile_ = std::filesystem::temp_directory_path()
        / ("sandbox-ca-" + std::to_string(::getpid()) + ".pem");
    std::unique_ptr<SandboxGateway> gateway_;
    CheckoutSettings saved_;
    std::shared_ptr<RecordingCallBack> callBack_ = std::make_shared<RecordingCallBack>();
};

TEST_P(SessionStartE2ETest, StartedSessionFillsTheRecord)
{
    const auto payment = makePayment();
    startSession(payment);
    ASSERT_EQ(callBack_->reports.size(), 1U);
    // Prints the report's data on failure, which holds the error when the start went wrong.
    ASSERT_EQ(callBack_->reports[0].operation, "init") << callBack_->reports[0].data;
    ASSERT_TRUE(payment->payment_data);
    const auto& reply = *payment->payment_data;
    const std::string accessKey = reply["data"]["access_key"].string();
    // The key handed to the client must belong to a session the gateway really holds.
    EXPECT_TRUE(gateway_->sessions().find(accessKey));
    EXPECT_EQ(reply["public_key"].string(), gateway_->keyPair().publicKeyBase64());
    // Sent as the text "1250.50", it comes back as a JSON number, so the trailing zero is gone.
    EXPECT_EQ(reply["data"]["amount"].number(), 1250.5);
    EXPECT_EQ(payment->savedCards.size(), 4U);
    EXPECT_EQ(payment->discountCodeList.size(), 2U);
    EXPECT_EQ(stringConstants::navigationTitle(), "sandbox-books.example");

    const auto received = gateway_->receivedRequests();
    ASSERT_EQ(received.size(), 1U);
    // Unescaped, the "&" would end the field after "Two books " and the "+" in the next one would
    // arrive as a space.
    EXPECT_EQ(received[0].field("productinfo"), "Two books & a pen");
    EXPECT_EQ(received[0].field("firstname"), "Asha Rao+1");
    EXPECT_EQ(received[0].field("udf1"), "caf\xC3\xA9=1");
    // An exact count, so a field added to or dropped from the post fails here and the number has
    // to be changed with it.
    EXPECT_EQ(received[0].form.size(), 30U);
    // The salt is what makes the hash a proof, so the client may use it but must not post it.
    EXPECT_FALSE(received[0].form.count("salt"));
}

TEST_P(SessionStartE2ETest, RefusalCarriesTheGatewaysMessage)
{
    const auto payment = makePayment("another salt");
    startSession(payment);
    ASSERT_EQ(callBack_->reports.size(), 1U);
    EXPECT_EQ(callBack_->reports[0].operation, "internalError");
    EXPECT_EQ(callBack_->reports[0].status, StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE);
    // The client passes the gateway's refusal on as JSON text, so the message can be read back out
    // of the report.
    const auto refusal = platform::Json::parse(callBack_->reports[0].data);
    ASSERT_TRUE(refusal);
    EXPECT_FALSE((*refusal)["status"].boolean());
    EXPECT_EQ((*refusal)["msg"].string(), "Hash mismatch");
    EXPECT_FALSE((*refusal)["msg_desc"].string().empty());
    // A refused start leaves the record unset, which is how the rest of the tests tell a started
    // session from a failed one.
    EXPECT_FALSE(payment->payment_data);
}

TEST_P(SessionStartE2ETest, GatewayRefusesBadInput)
{
    // Each case spoils one field after the hash was made. A changed amount such as "12,50" no
    // longer fits the hash either, so expecting "Invalid amount" also pins down that the gateway
    // checks the field before the hash.
    const std::tuple<const char*, std::function<void(Payment&)>, const char*> cases[] = {
        { "no e-mail", [](Payment& p) { p.email = ""; }, "Mandatory parameter missing" },
        { "amount not a number", [](Payment& p) { p.amount = "12,50"; }, "Invalid amount" },
        { "unknown merchant", [](Payment& p) { p.key = "SOMEONE-ELSE"; }, "Invalid merchant key" },
        { "no hash", [](Payment& p) { p.hashString.reset(); }, "Mandatory parameter missing" },
    };
    for (const auto& [name, spoil, message] : cases) {
        // Without this the previous case's report would end the wait at once.
        callBack_->reports.clear();
        const auto payment = makePayment();
        spoil(*payment);
        startSession(payment);
        ASSERT_EQ(callBack_->reports.size(), 1U) << name;
        EXPECT_EQ(callBack_->reports[0].operation, "internalError") << name;
        const auto refusal = platform::Json::parse(callBack_->reports[0].data);
        ASSERT_TRUE(refusal) << name;
        EXPECT_EQ((*refusal)["msg"].string(), message) << name;
    }
}

TEST_P(SessionStartE2ETest, EveryScriptedFaultEndsInOneServerError)
{
    // The number is a delay in seconds; the last case waits half a second and then fails, so a
    // late failure is covered as well as a prompt one.
    const std::pair<const char*, Fault> faults[] = {
        { "html 500", { Fault::Kind::ServerErrorHtml, 0 } },
        { "not json", { Fault::Kind::NotJson, 0 } },
        { "json array", { Fault::Kind::JsonArray, 0 } },
        { "dropped", { Fault::Kind::DropConnection, 0 } },
        { "delay then html 500", { Fault::Kind::ServerErrorHtml, 0.5 } },
    };
    for (const auto& [name, fault] : faults) {
        callBack_->reports.clear();
        // Set before the session starts, and for the start path alone.
        gateway_->scriptFault(SandboxGateway::sessionStartPath, fault);
        const auto payment = makePayment();
        startSession(payment);
        ASSERT_EQ(callBack_->reports.size(), 1U) << name;
        EXPECT_EQ(callBack_->reports[0].operation, "internalError") << name;
        EXPECT_EQ(callBack_->reports[0].status, "error_server_error") << name;
        EXPECT_FALSE(payment->payment_data) << name;
    }
}

TEST_P(SessionStartE2ETest, DelayedReplyStillStartsTheSession)
{
    // A slow but good reply has to count as a start, not as a failure.
    gateway_->scriptFault(SandboxGateway::sessionStartPath, { Fault::Kind::Delay, 0.5 });
    startSession(makePayment());
    ASSERT_EQ(callBack_->reports.size(), 1U);
    EXPECT_EQ(callBack_->reports[0].operation, "init");
}

TEST_P(SessionStartE2ETest, CancelClosesTheSession)
{
    const auto payment = makePayment();
    startSession(payment);
    ASSERT_TRUE(payment->payment_data);
    // The cancel request names its session by this token, and the test fills it in from the reply
    // because it runs no other part of the checkout.
    payment->access_token = (*payment->payment_data)["data"]["access_key"].string();
    // The "init" report has to go, or the wait below would end before the cancellation is
    // answered.
    callBack_->reports.clear();
    auto request = std::make_shared<Request>(payment, callBack_);
    request->cancelPayment(callBack_, "1", "I changed my mind");
    ASSERT_TRUE(waitFor([this] { return !callBack_->reports.empty(); }));
    settle();
    ASSERT_EQ(callBack_->reports.size(), 1U);
    EXPECT_EQ(callBack_->reports[0].status, "1");
    const auto reply = platform::Json::parse(callBack_->reports[0].data);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["final_response"]["status"].string(), "userCancelled");
    EXPECT_EQ((*reply)["final_response"]["cancellation_reason"].string(), "I changed my mind");
    // Looks at the gateway's side too: the report alone would not show that the session was closed
    // there.
    EXPECT_EQ(gateway_->sessions().find(*payment->access_token)->state, "cancelled");
}

// A gateway that reads the post and closes without replying: each post goes out once, one report.
TEST_P(SessionStartE2ETest, PostsMetByACloseAreSentOnceAndReportedOnce)
{
    platform::testing::TestCertificates authority;
    // Gives "sandbox-ca-<pid>.closing.pem" next to the gateway's own file, which stays untouched
    // for TearDown().
    const auto bundle = std::filesystem::path(caFile_).replace_extension(".closing.pem");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the client reads it.
    std::ofstream(bundle) << authority.authorityPem();
    e2e::ClosingServer closing(GetParam() ? std::optional(authority.issue("IP:127.0.0.1")) : std::nullopt);
    ASSERT_TRUE(closing.listening());
    CheckoutSettings settings = CheckoutSettings::current();
    settings.testBaseUrl = closing.url("");
    settings.caBundlePath = GetParam() ? bundle.string() : std::string();
    ASSERT_TRUE(CheckoutSettings::apply(settings));

    const auto payment = makePayment();
    startSession(payment);
    // A silent retry by the client would make this 2, and could start a session twice at a real
    // gateway.
    EXPECT_EQ(closing.requests(), 1);
    ASSERT_EQ(callBack_->reports.size(), 1U);
    EXPECT_EQ(callBack_->reports[0].operation, "internalError");
    EXPECT_EQ(callBack_->reports[0].status, StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE);
    EXPECT_EQ(callBack_->reports[0].data, "Connection closed before a complete reply");

    callBack_->reports.clear();
    // No session was started, so any token will do; this server never looks at it.
    payment->access_token = "AK-1";
    std::make_shared<Request>(payment, callBack_)->cancelPayment(callBack_, "1", "I changed my mind");
    ASSERT_TRUE(waitFor([this] { return !callBack_->reports.empty(); }));
    settle();
    // The server counts over the whole test: one post for the start and one for the cancel.
    EXPECT_EQ(closing.requests(), 2);
    ASSERT_EQ(callBack_->reports.size(), 1U);
    // Even with no reply, a cancellation is reported through the cancel callback and not as an
    // internal error.
    EXPECT_EQ(callBack_->reports[0].operation, "cancel");
    std::filesystem::remove(bundle);
}

TEST_P(SessionStartE2ETest, EncryptedFieldDecryptsWithTheGatewaysKey)
{
    const auto payment = makePayment();
    startSession(payment);
    ASSERT_TRUE(payment->payment_data);
    const auto publicKey = (*payment->payment_data)["public_key"].optionalString();
    const std::string card = "4111111111111111";
    const std::string cipher = FieldEncryption::rsaEncryption(card, publicKey);
    // Base64 turns each 3 bytes into 4 characters, the last group padded. 344 characters are 86
    // groups, which fits the 256 bytes that a 2048-bit RSA key produces.
    EXPECT_EQ(cipher.size(), 344U);
    EXPECT_TRUE(gateway_->keyPair().decryptBase64(cipher) == std::optional<std::string>(card));
}

// Runs each test above twice and ends its name in Https or Http, so a failure tells which
// transport it was.
INSTANTIATE_TEST_SUITE_P(Transport, SessionStartE2ETest, testing::Values(true, false),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Https" : "Http"; });

} // namespace
} // namespace tarnwick
