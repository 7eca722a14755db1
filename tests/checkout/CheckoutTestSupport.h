#pragma once

#include "checkout/host/PaymentCallBack.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "platform/foundation/StorageLocation.h"

#include <string>
#include <vector>

namespace tarnwick::testing {

// The root controller as the payment screens see it: every report, in order.
class RecordingCallBack : public PaymentCallBack {
public:
    struct Report {
        std::string data;
        std::string status;
    };
    void transactionResponse(const std::string& data, const std::string& status) override
    {
        reports.push_back({ data, status });
    }
    std::vector<Report> reports;
};

// While it lives: storage in memory and the gateways at fixed addresses; the settings before it come back
// after. Harnesses declare it last, so it is in force before their own set-up and until their tear-down ends.
class GatewaySettingsScope {
public:
    static inline const std::string testBase = "https://trial.gateway.test";
    static inline const std::string liveBase = "https://live.gateway.test";

    GatewaySettingsScope()
        : saved_(CheckoutSettings::current())
    {
        platform::StorageLocation::setMemoryOnly();
        CheckoutSettings settings = saved_;
        settings.productionBaseUrl = liveBase;
        settings.testBaseUrl = testBase;
        CheckoutSettings::apply(settings);
    }
    ~GatewaySettingsScope()
    {
        CheckoutSettings::apply(saved_);
        platform::StorageLocation::reset();
    }
    GatewaySettingsScope(const GatewaySettingsScope&) = delete;
    GatewaySettingsScope& operator=(const GatewaySettingsScope&) = delete;

private:
    CheckoutSettings saved_;
};

} // namespace tarnwick::testing
