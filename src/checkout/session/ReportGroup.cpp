/*
 * Sorts a result code into its group by a linear search through a fixed table; a code without a
 * row, the empty string included, falls through to `ignored`.
 */
#include "checkout/session/ReportGroup.h"

#include "paywithtarnwick/StaticDataModel.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

ReportGroup reportGroupOf(std::string_view status)
{
    using S = StaticDataModel;
    // The table is built once and holds addresses, so the text of each code is read at the
    // comparison. The first matching row decides, should two codes ever be equal.
    static const std::vector<std::pair<const std::string*, ReportGroup>> table {
        { &S::TXN_SUCCESS_CODE, ReportGroup::result },
        { &S::TXN_FAILED_CODE, ReportGroup::result },
        { &S::TXN_BANK_BACK_PRESSED_CODE, ReportGroup::result },
        { &S::TXN_ERROR_SERVER_ERROR_CODE, ReportGroup::result },
        { &S::TXN_UPI_CANCELLED_CODE, ReportGroup::result },
        { &S::TXN_ERROR_RETRY_FAILED_CODE, ReportGroup::bankFailure },
        { &S::TXN_ERROR_NO_RETRY_CODE, ReportGroup::bankFailure },
        { &S::TXN_ERROR_TXN_NOT_ALLOWED_CODE, ReportGroup::bankFailure },
        { &S::TXN_USERCANCELLED_CODE, ReportGroup::cancellation },
        { &S::TXN_USER_FAILED_CODE, ReportGroup::cancellation },
        { &S::TXN_SESSION_EXPIRED_CODE, ReportGroup::sessionExpiry },
    };
    for (const auto& [code, group] : table) {
        if (*code == status)
            return group;
    }
    return ReportGroup::ignored;
}

} // namespace tarnwick
