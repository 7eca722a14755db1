#pragma once

#include "checkout/host/PaymentCallBack.h"

#include <functional>
#include <string>

namespace tarnwick {

// A reporting interface that hands each report to a function: the root controller gives it to the
// question that closing the host's window asks, and so learns which road the answer took.
class ReportRelay : public PaymentCallBack {
public:
    using Report = std::function<void(const std::string& data, const std::string& status)>;

    explicit ReportRelay(Report report);

    void transactionResponse(const std::string& data, const std::string& status) override;

private:
    Report report_;
};

} // namespace tarnwick
