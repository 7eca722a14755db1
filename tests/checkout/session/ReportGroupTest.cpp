/*
 * Checks how reportGroupOf sorts status texts into groups, by running one table of statuses and
 * expected groups through it. The named codes are spread over result, bankFailure, cancellation,
 * sessionExpiry and ignored, and texts that are none of these codes are expected to fall to
 * ignored.
 */
#include "checkout/session/ReportGroup.h"

#include "paywithtarnwick/StaticDataModel.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using S = StaticDataModel;

    TEST(ReportGroup, EveryResultCodeBelongsToItsGroup)
    {
        // The last three rows pin the matching down as exact: a text with capitals, one with a
        // trailing space and an empty one are ignored rather than taken for a payment result.
        const struct {
            std::string status;
            ReportGroup group;
        } cases[] = {
            { S::TXN_SUCCESS_CODE, ReportGroup::result },
            { S::TXN_FAILED_CODE, ReportGroup::result },
            { S::TXN_BANK_BACK_PRESSED_CODE, ReportGroup::result },
            { S::TXN_ERROR_SERVER_ERROR_CODE, ReportGroup::result },
            { S::TXN_UPI_CANCELLED_CODE, ReportGroup::result },
            { S::TXN_ERROR_RETRY_FAILED_CODE, ReportGroup::bankFailure },
            { S::TXN_ERROR_NO_RETRY_CODE, ReportGroup::bankFailure },
            { S::TXN_ERROR_TXN_NOT_ALLOWED_CODE, ReportGroup::bankFailure },
            { S::TXN_USERCANCELLED_CODE, ReportGroup::cancellation },
            { S::TXN_USER_FAILED_CODE, ReportGroup::cancellation },
            { S::TXN_SESSION_EXPIRED_CODE, ReportGroup::sessionExpiry },
            { S::TXN_TIMEOUT_CODE, ReportGroup::ignored },
            { S::TXN_BACKPRESSED_CODE, ReportGroup::ignored },
            { S::TXN_INVALID_INPUT_DATA_CODE, ReportGroup::ignored },
            { S::TXN_SESSION_STARTED_CODE, ReportGroup::ignored },
            { S::TXN_SESSION_CANCELLED_CODE_TRUE, ReportGroup::ignored },
            { S::TXN_SESSION_CANCELLED_CODE_FALSE, ReportGroup::ignored },
            { "Payment_Successfull", ReportGroup::ignored },
            { "payment_successfull ", ReportGroup::ignored },
            { "", ReportGroup::ignored },
        };
        // EXPECT_EQ lets the loop go on after a mismatch, and the appended status tells which row
        // it was.
        for (const auto& c : cases)
            EXPECT_EQ(reportGroupOf(c.status), c.group) << c.status;
    }

} // namespace
} // namespace tarnwick
