/*
 * Checks how request parameters become a form body and what the form that starts a session
 * contains. Most tests go through encode, which fills a throwaway request by way of setBodyContent
 * and returns its body as text. Nothing is sent.
 */
#include "checkout/host/Request.h"
#include "checkout/host/setBodyContent.h"
#include "paywithtarnwick/Payment.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

std::string encode(const FormParameters& parameters)
{
    platform::HttpRequest request(*platform::Url::parse("https://gateway.test/x"), "POST");
    setBodyContent(request, parameters);
    return request.body;
}

TEST(FormBodyTest, EncodesKeysAndValuesAsAFormBody)
{
    struct Case {
        FormParameters parameters;
        std::string body;
    };
    // A space becomes "+", so a real plus must turn into %2B: "1+1 is 2" gives "1%2B1+is+2". Other
    // characters are escaped byte by byte, so the two bytes of an accented letter give two
    // escapes. Of the punctuation tried here, "*-._" stays as it is while "~" is escaped. An
    // absent value keeps its key and sends nothing after the equals sign.
    const Case cases[] = {
        { {}, "" },
        { { { "a", "b" } }, "a=b" },
        { { { "a", "1" }, { "b", "2" } }, "a=1&b=2" },
        { { { "v", "x&y=z" } }, "v=x%26y%3Dz" },
        { { { "v", "1+1 is 2" } }, "v=1%2B1+is+2" },
        { { { "email", "asha@example.com" } }, "email=asha%40example.com" },
        { { { "name", "Ren\xC3\xA9" } }, "name=Ren%C3%A9" },
        { { { "keep", "AZaz09*-._" } }, "keep=AZaz09*-._" },
        { { { "slash/key", "~!'()" } }, "slash%2Fkey=%7E%21%27%28%29" },
        { { { "absent", std::nullopt } }, "absent=" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(encode(c.parameters), c.body);
}

TEST(FormBodyTest, MapFormHasOnePairPerEntry)
{
    platform::HttpRequest request(*platform::Url::parse("https://gateway.test/x"), "POST");
    // A map is walked in key order, so "a" comes first although "b" was given first.
    setBodyContent(request, std::map<std::string, std::string> { { "b", "2" }, { "a", "1" } });
    EXPECT_EQ(request.body, "a=1&b=2");
}

TEST(FormBodyTest, SessionStartFormCarriesThirtyFieldsAndNeverTheSalt)
{
    const Payment payment({ { "txnid", "T-1" }, { "salt", "do-not-send" }, { "pay_mode", "test" } });
    const FormParameters form = Request::sessionStartForm(payment);
    ASSERT_EQ(form.size(), 30U);
    const std::vector<std::string> order { "txnid", "amount", "productinfo", "firstname", "email", "phone", "surl",
        "furl", "key", "udf1", "udf2", "udf3", "udf4", "udf5", "udf6", "udf7", "udf8", "udf9", "udf10", "address1",
        "address2", "city", "state", "country", "zipcode", "hash", "merchant_id", "isMobile", "sub_merchant_id",
        "unique_id" };
    // Just these six fields are expected to hold text, some from the payment's own defaults, such
    // as "0" for the amount. Each remaining field must be present and empty.
    const std::map<std::string, std::string> filled { { "txnid", "T-1" }, { "amount", "0" }, { "hash", "hash" },
        { "isMobile", "1" }, { "surl", Payment::placeholderAddress }, { "furl", Payment::placeholderAddress } };
    for (std::size_t i = 0; i < form.size(); ++i) {
        EXPECT_EQ(form[i].first, order[i]);
        const auto expected = filled.find(order[i]);
        // An absent value would read "<absent>" and fail, which keeps it apart from an empty one.
        EXPECT_EQ(form[i].second.value_or("<absent>"), expected == filled.end() ? "" : expected->second) << order[i];
    }
    // The salt's text consists of letters and hyphens, which encoding leaves alone, so a plain
    // search would find it if it were there.
    EXPECT_EQ(encode(form).find("do-not-send"), std::string::npos);
}

TEST(FormBodyTest, AbsentFieldsAreSentEmptyNotAsNull)
{
    Payment payment({});
    // The hash is not empty by default, so it has to be reset to test the absent case.
    payment.hashString.reset();
    payment.udf3.reset();
    const std::string body = encode(Request::sessionStartForm(payment));
    // The ampersands on both sides make sure that the whole name is matched and that nothing
    // follows the equals sign.
    EXPECT_NE(body.find("&hash=&"), std::string::npos);
    EXPECT_NE(body.find("&udf3=&"), std::string::npos);
    EXPECT_EQ(body.find("null"), std::string::npos);
}

} // namespace
} // namespace tarnwick
