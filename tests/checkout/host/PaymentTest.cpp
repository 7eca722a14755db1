#include "checkout/host/LocalValidation.h"
#include "paywithtarnwick/Payment.h"
#include "platform/testing/FakeNetwork.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnwick {
namespace {

using Dictionary = std::map<std::string, std::string>;

std::string text(const std::optional<std::string>& value) { return value.value_or("<absent>"); }

std::string repeat(const std::string& part, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

Dictionary validCustomer()
{
    return { { "txnid", "T-1001" }, { "amount", "499.00" }, { "productinfo", "Books" }, { "firstname", "Asha" },
        { "email", "asha@example.com" }, { "phone", "9876543210" } };
}

TEST(PaymentTest, EmptyDictionaryGivesTheRecordOfDefaults)
{
    const Payment payment({});
    EXPECT_EQ(text(payment.amount), "0");
    EXPECT_EQ(text(payment.mode), "test");
    EXPECT_EQ(text(payment.hashString), "hash");
    for (const auto* field : { &payment.txnId, &payment.productinfo, &payment.firstname, &payment.email,
             &payment.phone, &payment.key, &payment.udf1, &payment.udf10, &payment.address1, &payment.address2,
             &payment.city, &payment.state, &payment.country, &payment.zipcode, &payment.merchant_id,
             &payment.sub_merchant_id, &payment.uniuqe_id, &payment.salt })
        EXPECT_EQ(text(*field), "");
    EXPECT_EQ(payment.surl, Payment::placeholderAddress);
    EXPECT_EQ(payment.furl, Payment::placeholderAddress);
    EXPECT_EQ(payment.isMobile, "1");
    EXPECT_FALSE(payment.access_token || payment.payment_data);
    EXPECT_TRUE(payment.selected_coupon.empty() && payment.payment_options.empty() && payment.savedCards.empty()
        && payment.discountCodeList.empty());
}

TEST(PaymentTest, DictionaryValuesAreTrimmedAndOnlyKnownKeysCount)
{
    struct Case {
        Dictionary data;
        std::function<std::optional<std::string>(const Payment&)> read;
        std::string expected;
    };
    const Case cases[] = {
        { { { "amount", "" } }, [](const Payment& p) { return p.amount; }, "" },
        { { { "pay_mode", "" } }, [](const Payment& p) { return p.mode; }, "" },
        { { { "pay_mode", "TEST" } }, [](const Payment& p) { return p.mode; }, "TEST" },
        { { { "firstname", " Asha  Rao\n" } }, [](const Payment& p) { return p.firstname; }, "Asha  Rao" },
        { { { "city", " \t " } }, [](const Payment& p) { return p.city; }, "" },
        { { { "unique_id", "U-7" } }, [](const Payment& p) { return p.uniuqe_id; }, "U-7" },
        { { { "uniuqe_id", "U-7" } }, [](const Payment& p) { return p.uniuqe_id; }, "" },
        { { { "surl", "https://other.example" } }, [](const Payment& p) { return p.surl; },
            Payment::placeholderAddress },
        { { { "isMobile", "0" } }, [](const Payment& p) { return p.isMobile; }, "1" },
        { { { "Amount", "5" } }, [](const Payment& p) { return p.amount; }, "0" },
        { { { "hash", "abc123" } }, [](const Payment& p) { return p.hashString; }, "abc123" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.read(Payment(c.data))), c.expected) << c.data.begin()->first;
}

TEST(PaymentTest, SaltIsKeptAsGiven)
{
    const Payment payment(Dictionary { { "salt", "s3cr3t-salt" } });
    EXPECT_TRUE(payment.salt == std::optional<std::string>("s3cr3t-salt"));
}

struct FieldCase {
    const char* name;
    std::function<void(Payment&)> change;
    std::function<Payment::ValidationResult(const Payment&)> validate;
    bool validity;
    std::string message;
};

TEST(PaymentValidationTest, FieldRulesCountTheUntrimmedTextInCharacters)
{
    const auto txn = [](const Payment& p) { return p.isValidTxnId(); };
    const auto name = [](const Payment& p) { return p.isValidName(); };
    const auto mail = [](const Payment& p) { return p.isValidEmail(); };
    const auto amount = [](const Payment& p) { return p.isValidAmount(); };
    const auto phone = [](const Payment& p) { return p.isValidPhone(); };
    const auto product = [](const Payment& p) { return p.isValidProductInfo(); };
    const std::string at75 = std::string(63, 'a') + "@example.com";
    const FieldCase cases[] = {
        { "txn 40", [](Payment& p) { p.txnId = std::string(40, 'x'); }, txn, true, "Valid transaction ID" },
        { "txn 41", [](Payment& p) { p.txnId = std::string(41, 'x'); }, txn, false,
            "Transaction ID is greater than 40 characters" },
        { "txn 40 after a blank", [](Payment& p) { p.txnId = " " + std::string(40, 'x'); }, txn, false,
            "Transaction ID is greater than 40 characters" },
        { "txn absent", [](Payment& p) { p.txnId.reset(); }, txn, false, "Transaction ID is Required" },
        { "txn line break", [](Payment& p) { p.txnId = "\n"; }, txn, true, "Valid transaction ID" },
        { "name 50 rupee signs", [](Payment& p) { p.firstname = repeat("\xE2\x82\xB9", 50); }, name, true,
            "Valid name" },
        { "name 51", [](Payment& p) { p.firstname = std::string(51, 'n'); }, name, false,
            "First name is greater than 50 characters" },
        { "name blanks and tabs", [](Payment& p) { p.firstname = " \t "; }, name, false, "The buyer name Required" },
        { "email 75", [&](Payment& p) { p.email = at75; }, mail, true, "Valid Email" },
        { "email 76", [&](Payment& p) { p.email = "a" + at75; }, mail, false,
            "The buyer email is greater than 75 characters" },
        { "email line break", [](Payment& p) { p.email = "\n"; }, mail, false, "Invalid Email" },
        { "email one-letter end", [](Payment& p) { p.email = "a@b.c"; }, mail, false, "Invalid Email" },
        { "email 65-letter end", [](Payment& p) { p.email = "a@b." + std::string(65, 'c'); }, mail, false,
            "Invalid Email" },
        { "email digit end", [](Payment& p) { p.email = "a@b.c1"; }, mail, false, "Invalid Email" },
        { "email dotted", [](Payment& p) { p.email = "first.last@mail.example.co"; }, mail, true, "Valid Email" },
        { "amount any text", [](Payment& p) { p.amount = "abc"; }, amount, true, "Valid Amount" },
        { "amount empty", [](Payment& p) { p.amount = ""; }, amount, false, "Amount is Required" },
        { "phone line break", [](Payment& p) { p.phone = "\n"; }, phone, true, "Valid Phone" },
        { "product", [](Payment&) {}, product, true, "Valid Product info " },
    };
    for (const auto& c : cases) {
        Payment payment(validCustomer());
        c.change(payment);
        const auto result = c.validate(payment);
        EXPECT_EQ(result.validity, c.validity) << c.name;
        EXPECT_EQ(result.error, c.message) << c.name;
    }
}

TEST(PaymentValidationTest, DictionaryFormsUseTheirOwnWording)
{
    Payment payment(validCustomer());
    payment.txnId = std::string(41, 'x');
    const auto txn = payment.isValidTxnIdDictionary();
    EXPECT_EQ(txn["error"].string(), "The txnid is greater than 40 characters");
    EXPECT_FALSE(txn["validity"].boolean());
    EXPECT_EQ(txn.size(), 2U);
    EXPECT_EQ(payment.isValidNameDictionary()["error"].string(), "Valid Name");
    EXPECT_EQ(payment.isValidAmountDictionary()["error"].string(), "Valid amount");
    EXPECT_EQ(payment.isValidProductInfoDictionary()["error"].string(), "Valid Product Info");
    EXPECT_TRUE(payment.isValidPhoneDictionary()["validity"].boolean());
}

TEST(PaymentValidationTest, RecordCheckJoinsAllSixMessages)
{
    const auto empty = Payment({}).isValid();
    EXPECT_FALSE(empty.validity);
    EXPECT_EQ(empty.error,
        "The buyer name Required,Transaction ID is Required,Email is Required,Phone is Required,"
        "Product info is Required,Valid Amount");
    const Payment valid(validCustomer());
    EXPECT_TRUE(valid.isValidBoolean());
    EXPECT_EQ(valid.isValid().error,
        "Valid name,Valid transaction ID,Valid Email,Valid Phone,Valid Product info ,Valid Amount");
}

TEST(PaymentValidationTest, PatternTests)
{
    EXPECT_TRUE(Payment::isTxtFieldCrossLimit("123-456-7890"));
    for (const char* bad : { "1234567890", "123-456-789", " 123-456-7890", "abc-def-ghij" })
        EXPECT_FALSE(Payment::isTxtFieldCrossLimit(bad)) << bad;

    EXPECT_TRUE(LocalValidation::isValidEmail("asha@example.com"));
    EXPECT_TRUE(LocalValidation::isValidEmail("asha@example.info"));
    for (const char* bad : { "asha@example.travel", "asha.example.com", "asha@example.c" })
        EXPECT_FALSE(LocalValidation::isValidEmail(bad)) << bad;
    EXPECT_TRUE(LocalValidation::isValidPan("ABCDE1234F"));
    for (const char* bad : { "abcde1234f", "ABCD1234F", "ABCDE1234FG" })
        EXPECT_FALSE(LocalValidation::isValidPan(bad)) << bad;
    const LocalValidation validation;
    EXPECT_TRUE(validation.isValidPassword("abc12345"));
    for (const char* bad : { "abcdefgh", "12345678", "abc1234", "abc 12345" })
        EXPECT_FALSE(validation.isValidPassword(bad)) << bad;
}

TEST(PaymentValidationTest, NetworkTestFollowsReachability)
{
    platform::testing::FakeNetwork network;
    const Payment payment({});
    network.setReachable(false);
    EXPECT_FALSE(payment.isConnectedToNetwork());
    EXPECT_FALSE(LocalValidation::isConnectedToNetwork());
    network.setReachable(true);
    EXPECT_TRUE(payment.isConnectedToNetwork());
}

} // namespace
} // namespace tarnwick
