/*
 * Checks how the data read from the bank's completion page becomes one result code, or a request
 * to correct the card. The flag decides which fields count: with a zero flag only the status is
 * looked at, otherwise the error fields are. Text that is not a JSON object ends as a failed
 * transaction.
 */
#include "checkout/session/BankCompletion.h"

#include "paywithtarnwick/StaticDataModel.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using S = StaticDataModel;

    TEST(BankCompletion, TurnsTheCompletionPageIntoOneResultCode)
    {
        // 0, 0.0 and false are a zero flag, and then only the exact status "success" succeeds;
        // "Success" fails. The text "0", null, 0.5 and a missing flag are not zero and lead to the
        // error fields. There error_status goes first: even when it is empty or null, the value of
        // error is not used, so "fail" in error changes nothing.
        const struct {
            std::string data;
            std::string status;
        } cases[] = {
            { "", S::TXN_FAILED_CODE }, // response_data not defined on the page
            { "not json", S::TXN_FAILED_CODE },
            { "[1,2]", S::TXN_FAILED_CODE },
            { "\"text\"", S::TXN_FAILED_CODE },
            { R"({"flag":0,"status":"success"})", S::TXN_SUCCESS_CODE },
            { R"({"flag":0.0,"status":"success"})", S::TXN_SUCCESS_CODE },
            { R"({"flag":false,"status":"success"})", S::TXN_SUCCESS_CODE },
            { R"({"flag":0,"status":"Success"})", S::TXN_FAILED_CODE },
            { R"({"flag":0,"status":"failure"})", S::TXN_FAILED_CODE },
            { R"({"flag":0})", S::TXN_FAILED_CODE },
            { R"({"flag":0,"status":1})", S::TXN_FAILED_CODE },
            { R"({"flag":1,"error_status":"fail"})", S::TXN_ERROR_RETRY_FAILED_CODE },
            { R"({"flag":1,"error_status":"error"})", S::TXN_ERROR_NO_RETRY_CODE },
            { R"({"flag":1,"error":"noretry"})", S::TXN_ERROR_NO_RETRY_CODE },
            { R"({"flag":1,"error_status":"","error":"fail"})", S::TXN_ERROR_TXN_NOT_ALLOWED_CODE },
            { R"({"flag":1,"error_status":null,"error":"fail"})", S::TXN_ERROR_TXN_NOT_ALLOWED_CODE },
            { R"({"flag":1,"error_status":7})", S::TXN_ERROR_TXN_NOT_ALLOWED_CODE },
            { R"({"flag":1,"error_status":"declined"})", S::TXN_ERROR_TXN_NOT_ALLOWED_CODE },
            { R"({"flag":1})", S::TXN_ERROR_TXN_NOT_ALLOWED_CODE },
            { R"({"flag":true,"error_status":"fail"})", S::TXN_ERROR_RETRY_FAILED_CODE },
            { R"({"flag":"0","status":"success","error_status":"fail"})", S::TXN_ERROR_RETRY_FAILED_CODE },
            { R"({"flag":0.5,"status":"success"})", S::TXN_ERROR_TXN_NOT_ALLOWED_CODE },
            { R"({"flag":null,"status":"success"})", S::TXN_ERROR_TXN_NOT_ALLOWED_CODE },
            { R"({"status":"success"})", S::TXN_ERROR_TXN_NOT_ALLOWED_CODE },
        };
        for (const auto& c : cases) {
            const auto outcome = BankCompletion::outcome(c.data);
            // None of these replies asks for a correction, so each must carry a code.
            EXPECT_FALSE(outcome.cardValidation) << c.data;
            EXPECT_EQ(outcome.status, c.status) << c.data;
        }
    }

    TEST(BankCompletion, CardValidationAsksForACorrectionInsteadOfAReport)
    {
        // Either error field can ask for the correction, and the flag only has to be other than
        // zero: 1 and 2 both do.
        for (const std::string data : { R"({"flag":1,"error_status":"cardvalidation"})",
                 R"({"flag":2,"error":"cardvalidation"})" }) {
            const auto outcome = BankCompletion::outcome(data);
            EXPECT_TRUE(outcome.cardValidation) << data;
            // No code is set, since the payment is not over and there is nothing to report yet.
            EXPECT_EQ(outcome.status, "") << data;
        }
        // With a zero flag the same word in status is just a status other than "success".
        EXPECT_FALSE(BankCompletion::outcome(R"({"flag":0,"status":"cardvalidation"})").cardValidation);
    }

} // namespace
} // namespace tarnwick
