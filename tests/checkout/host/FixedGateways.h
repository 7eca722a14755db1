#pragma once

#include "paywithtarnwick/CheckoutSettings.h"

namespace tarnwick {

// Points both gateways at fixed test addresses for as long as it lives, then puts the settings back.
class FixedGateways {
public:
    FixedGateways()
        : saved_(CheckoutSettings::current())
    {
        CheckoutSettings settings = saved_;
        settings.productionBaseUrl = "https://live.gateway.test";
        settings.testBaseUrl = "https://trial.gateway.test";
        CheckoutSettings::apply(settings);
    }
    ~FixedGateways() { CheckoutSettings::apply(saved_); }
    FixedGateways(const FixedGateways&) = delete;
    FixedGateways& operator=(const FixedGateways&) = delete;

private:
    CheckoutSettings saved_;
};

} // namespace tarnwick
