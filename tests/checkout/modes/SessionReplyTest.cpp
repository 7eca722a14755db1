/*
 * Checks how SessionReply turns a gateway reply into amounts, fees, keys and switches, using JSON
 * replies paired with expected results. The readers take a raw Payment pointer that may be null,
 * and two small helpers feed them a record built from the JSON. Broken or absent fields are
 * expected to give a default, not a failure.
 */
#include "checkout/modes/SessionReply.h"

#include "ModesTestSupport.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using testing::ModesHarness;

    // The temporary record lives until the call has returned its double, so its raw pointer does
    // not outlast it.
    double payable(const std::string& reply, const std::string& mode)
    {
        return SessionReply::payableAmount(ModesHarness::payment(reply).get(), mode);
    }
    double fee(const std::string& reply, const std::string& mode)
    {
        return SessionReply::convenienceCharge(ModesHarness::payment(reply).get(), mode);
    }

    // The fallbacks differ. A mode with no entry, or a possible_tdr that is an array, gives the
    // plain amount: asking for upi when only debitcard is listed returns 500, not 510. An entry
    // that exists but has no final_amount gives 0, not 500. An amount that is missing or not a
    // number also gives 0.
    TEST(SessionReplyTest, PayableAmountIsTheModesFinalAmountOnlyWhenTheCustomerBearsTheFee)
    {
        const struct {
            const char* reply;
            const char* mode;
            double expected;
        } cases[] = {
            { R"({"data":{"amount":500,"is_tdr_on_customer":false,"possible_tdr":{"debitcard":{"final_amount":510}}}})",
                "debitcard", 500 },
            { R"({"data":{"amount":500,"is_tdr_on_customer":true,"possible_tdr":{"debitcard":{"final_amount":510}}}})",
                "debitcard", 510 },
            { R"({"data":{"amount":500,"is_tdr_on_customer":"yes","possible_tdr":{"debitcard":{"final_amount":"510.25"}}}})",
                "debitcard", 510.25 },
            { R"({"data":{"amount":500,"is_tdr_on_customer":true,"possible_tdr":{"debitcard":{"final_amount":510}}}})",
                "upi", 500 },
            { R"({"data":{"amount":500,"is_tdr_on_customer":true,"possible_tdr":{"upi":{}}}})", "upi", 0 },
            { R"({"data":{"amount":500,"is_tdr_on_customer":true,"possible_tdr":[1,2]}})", "upi", 500 },
            { R"({"data":{"amount":"250.50"}})", "netbanking", 250.5 },
            { R"({"data":{"amount":"two hundred"}})", "netbanking", 0 },
            { R"({"data":{}})", "netbanking", 0 },
            { R"({"data":[1]})", "netbanking", 0 },
            { R"({})", "netbanking", 0 },
            // Large amounts keep their paise: a 32-bit float would not.
            { R"({"data":{"amount":"131072.55"}})", "netbanking", 131072.55 },
        };
        for (const auto& c : cases)
            EXPECT_EQ(payable(c.reply, c.mode), c.expected) << c.reply << " " << c.mode;
        EXPECT_EQ(SessionReply::payableAmount(nullptr, "upi"), 0);
    }

    // The result is a plain number, so 0 stands both for a fee the customer does not bear and for
    // a charge that is missing or unreadable. A JSON true counts as 1.
    TEST(SessionReplyTest, ConvenienceFeeIsTheModesChargeWhenTheCustomerBearsIt)
    {
        const struct {
            const char* reply;
            double expected;
        } cases[] = {
            { R"({"data":{"is_tdr_on_customer":true,"possible_tdr":{"netbanking":{"tarnwick_charge":"11.8"}}}})", 11.8 },
            { R"({"data":{"is_tdr_on_customer":true,"possible_tdr":{"netbanking":{"tarnwick_charge":5}}}})", 5 },
            { R"({"data":{"is_tdr_on_customer":true,"possible_tdr":{"netbanking":{"tarnwick_charge":"n/a"}}}})", 0 },
            { R"({"data":{"is_tdr_on_customer":true,"possible_tdr":{"netbanking":{"tarnwick_charge":true}}}})", 1 },
            { R"({"data":{"is_tdr_on_customer":true,"possible_tdr":{"upi":{"tarnwick_charge":5}}}})", 0 },
            { R"({"data":{"is_tdr_on_customer":"no","possible_tdr":{"netbanking":{"tarnwick_charge":5}}}})", 0 },
            { R"({"data":{"possible_tdr":{"netbanking":{"tarnwick_charge":5}}}})", 0 },
        };
        for (const auto& c : cases)
            EXPECT_EQ(fee(c.reply, "netbanking"), c.expected) << c.reply;
    }

    TEST(SessionReplyTest, SwitchesAndKeysReadWithTheirDefaults)
    {
        // The public key and coupon status sit at the top level, the switches under data. Switches
        // may be numbers or words in either case: 1 and "TRUE" read as on, "no" as off.
        const auto full = ModesHarness::payment(R"({"public_key":"PK","coupon_status":false,
            "data":{"enable_save_card":1,"enable_discount_code":"no","is_cancellation_reason_enabled":"TRUE"}})");
        EXPECT_EQ(SessionReply::publicKey(full.get()), "PK");
        // Needs a stored false: an absent status is nullopt, which does not equal false.
        EXPECT_EQ(SessionReply::couponStatus(full.get()), false);
        EXPECT_TRUE(SessionReply::isSaveCardEnabled(full.get()));
        EXPECT_FALSE(SessionReply::isDiscountEnabled(full.get()));
        EXPECT_TRUE(SessionReply::isCancellationReasonEnabled(full.get()));

        const auto empty = ModesHarness::payment(R"({"data":"none"})");
        // Runs the same checks on a record whose data is text instead of an object, and on no
        // record at all. The casts give both entries the one pointer type that the braced list
        // needs.
        for (const Payment* record : { static_cast<const Payment*>(empty.get()), static_cast<const Payment*>(nullptr) }) {
            EXPECT_EQ(SessionReply::publicKey(record), std::nullopt);
            EXPECT_EQ(SessionReply::couponStatus(record), std::nullopt);
            EXPECT_FALSE(SessionReply::isSaveCardEnabled(record));
            EXPECT_FALSE(SessionReply::isCancellationReasonEnabled(record));
            EXPECT_FALSE(SessionReply::bankcodes(record).exists());
        }
    }

} // namespace
} // namespace tarnwick
