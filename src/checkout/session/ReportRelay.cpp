/*
 * Passes each report to the stored function at once, in the caller's own call.
 */
#include "checkout/session/ReportRelay.h"

namespace tarnwick {

ReportRelay::ReportRelay(Report report)
    : report_(std::move(report))
{
}

void ReportRelay::transactionResponse(const std::string& data, const std::string& status) { report_(data, status); }

} // namespace tarnwick
