/*
 * Checks the C functions of the checkout against the C++ objects behind them: records made from
 * JSON text, results delivered to a C callback, and settings passed as plain values. Settings are
 * shared by the whole process, so the tests that change them save the current ones first and apply
 * them again at the end.
 */
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/paywithtarnwick_c.h"
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarnwick {
namespace {

// Copies the text during the call, so nothing here depends on how long resultJson lives. The
// context must be a vector of strings, as the cast is unchecked.
void remember(const char* resultJson, void* context)
{
    static_cast<std::vector<std::string>*>(context)->push_back(resultJson);
}

TEST(CApiTest, CustomerDataReachesTheRecordOnlyAsTexts)
{
    // A null firstname makes the record invalid, as do an array, text that is not JSON, and a null
    // pointer.
    const std::pair<const char*, int> records[] = {
        { R"({"txnid":"T-1","amount":"10","productinfo":"Books","firstname":"Asha","email":"asha@example.com",
              "phone":"9876543210"})",
            1 },
        { R"({"txnid":"T-1","amount":10,"productinfo":"Books","firstname":"Asha","email":"asha@example.com",
              "phone":"9876543210"})",
            1 }, // a number is no text: "amount" takes its default "0", which is valid
        { R"({"txnid":"T-1","amount":"10","productinfo":"Books","firstname":null,"email":"asha@example.com",
              "phone":"9876543210"})",
            0 },
        { "[1,2]", 0 },
        { "not json", 0 },
        { nullptr, 0 },
    };
    for (const auto& [json, valid] : records) {
        tarnwick_payment* payment = tarnwick_payment_init_with_customer_data(json);
        EXPECT_EQ(tarnwick_payment_is_valid(payment), valid) << (json ? json : "NULL");
        // Release is called for the invalid records too, including the one made from a null
        // pointer.
        tarnwick_payment_release(payment);
    }
    EXPECT_EQ(tarnwick_payment_is_valid(nullptr), 0);
}

TEST(CApiTest, CallbackReceivesTheResultAsJsonText)
{
    std::vector<std::string> results;
    tarnwick_set_up_with_kov_callback(remember, &results);
    EXPECT_EQ(tarnwick_initiliazed(), 1);
    // The result is sent through the C++ call back, which shows that the C setup connected the
    // two. The members must keep their order, as the JSON is compared as text.
    PayWithTarnwick::callBack()->KovCallback(platform::Json(platform::Json::Members {
        { "result", platform::Json("payment_successfull") }, { "payment_response", platform::Json("ok") } }));
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0], R"({"result":"payment_successfull","payment_response":"ok"})");
}

TEST(CApiTest, SettingsKeepWhatIsNotGiven)
{
    const CheckoutSettings saved = CheckoutSettings::current();
    // A null argument means "leave this setting as it is", so the production address must come out
    // unchanged.
    tarnwick_apply_settings(nullptr, "https://127.0.0.1:9443", nullptr, nullptr, "org.example.key");
    const CheckoutSettings now = CheckoutSettings::current();
    EXPECT_EQ(now.productionBaseUrl, saved.productionBaseUrl);
    EXPECT_EQ(now.testBaseUrl, "https://127.0.0.1:9443");
    EXPECT_EQ(now.keyTag, "org.example.key");
    CheckoutSettings::apply(saved);
}

// A C host shortens the deadline of the checkout's requests; a value out of range, or no number, is
// refused with its reason and changes nothing.
TEST(CApiTest, RequestDeadlineIsSetWithinItsRangeOnly)
{
    const CheckoutSettings saved = CheckoutSettings::current();
    tarnwick_apply_settings(nullptr, "https://127.0.0.1:9443", nullptr, nullptr, nullptr);

    // The upper limit of 60 is itself allowed. An accepted value returns null and must reach both
    // the settings and the shared HTTP client.
    for (const double seconds : { 5.0, 0.5, 60.0 }) {
        EXPECT_EQ(tarnwick_apply_request_deadline(seconds), nullptr) << seconds;
        EXPECT_EQ(CheckoutSettings::current().requestDeadlineSeconds, seconds);
        EXPECT_EQ(platform::HttpClient::shared().deadline(), seconds);
    }
    // The loop above ended at 60, so a known value is set here; after a refusal both places must
    // still read 5.
    tarnwick_apply_request_deadline(5);
    // NaN needs its own case because it compares false with everything: a check that merely asks
    // whether the value is too small or too large would let it through.
    for (const double seconds : { 0.0, -1.0, 60.5, std::nan(""), HUGE_VAL }) {
        const char* refusal = tarnwick_apply_request_deadline(seconds);
        ASSERT_NE(refusal, nullptr) << seconds;
        EXPECT_NE(std::string(refusal).find("deadline"), std::string::npos) << refusal;
        EXPECT_EQ(CheckoutSettings::current().requestDeadlineSeconds, 5.0) << seconds;
        EXPECT_EQ(platform::HttpClient::shared().deadline(), 5.0) << seconds;
    }
    EXPECT_EQ(CheckoutSettings::current().testBaseUrl, "https://127.0.0.1:9443") << "the other settings stay";
    CheckoutSettings::apply(saved);
}

} // namespace
} // namespace tarnwick
