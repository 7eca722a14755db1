#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/paywithtarnwick_c.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

void remember(const char* resultJson, void* context)
{
    static_cast<std::vector<std::string>*>(context)->push_back(resultJson);
}

TEST(CApiTest, CustomerDataReachesTheRecordOnlyAsTexts)
{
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
        tarnwick_payment_release(payment);
    }
    EXPECT_EQ(tarnwick_payment_is_valid(nullptr), 0);
}

TEST(CApiTest, CallbackReceivesTheResultAsJsonText)
{
    std::vector<std::string> results;
    tarnwick_set_up_with_kov_callback(remember, &results);
    EXPECT_EQ(tarnwick_initiliazed(), 1);
    PayWithTarnwick::callBack()->KovCallback(platform::Json(platform::Json::Members {
        { "result", platform::Json("payment_successfull") }, { "payment_response", platform::Json("ok") } }));
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0], R"({"result":"payment_successfull","payment_response":"ok"})");
}

TEST(CApiTest, SettingsKeepWhatIsNotGiven)
{
    const CheckoutSettings saved = CheckoutSettings::current();
    tarnwick_apply_settings(nullptr, "https://127.0.0.1:9443", nullptr, nullptr, "org.example.key");
    const CheckoutSettings now = CheckoutSettings::current();
    EXPECT_EQ(now.productionBaseUrl, saved.productionBaseUrl);
    EXPECT_EQ(now.testBaseUrl, "https://127.0.0.1:9443");
    EXPECT_EQ(now.keyTag, "org.example.key");
    CheckoutSettings::apply(saved);
}

} // namespace
} // namespace tarnwick
