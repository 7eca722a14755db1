#pragma once

#include "SandboxGateway.h"
#include "WaitFor.h"
#include "checkout/session/TimeProgress.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

class HostCallback : public PayWithTarnwickCallback {
public:
    void KovCallback(const platform::Json& data) override { results.push_back(data); }
    std::vector<platform::Json> results;
};

// A host whose presented screen opens checkouts against a sandbox gateway on loopback, over plain HTTP
// (the web engine trusts no private certificate authority), with the real HTTP client and web view.
class SandboxCheckoutTest : public testing::Test {
protected:
    // `profile`: the sandbox's merchant profile, a file or the name of a shipped one; empty: the default.
    explicit SandboxCheckoutTest(std::string merchantSalt, std::string profile = {})
        : salt(std::move(merchantSalt))
        , profile_(std::move(profile))
    {
    }

    void SetUp() override
    {
        sandbox::SandboxSettings settings;
        settings.https = false;
        settings.salt = salt;
        settings.profilePath = profile_;
        gateway = std::make_unique<sandbox::SandboxGateway>(settings);
        ASSERT_TRUE(gateway->start());
        saved = CheckoutSettings::current();
        CheckoutSettings checkout = saved;
        checkout.testBaseUrl = gateway->baseUrl();
        CheckoutSettings::apply(checkout);
        platform::StorageLocation::setMemoryOnly();
        PayWithTarnwick::setUp(host);
        screens.show(hostRoot);
        hostRoot->present(hostScreen, false);
    }
    void TearDown() override
    {
        TimeProgress::timeProgress().setTimerInvalidate();
        PayWithTarnwick::setUp(nullptr);
        CheckoutSettings::apply(saved);
        platform::StorageLocation::reset();
        gateway->stop();
    }

    const std::string salt;
    std::unique_ptr<sandbox::SandboxGateway> gateway;
    CheckoutSettings saved;
    platform::testing::ScreenDriver screens;
    std::shared_ptr<HostCallback> host = std::make_shared<HostCallback>();
    std::shared_ptr<platform::ViewController> hostRoot = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::ViewController> hostScreen = std::make_shared<platform::ViewController>();

private:
    std::string profile_;
};

} // namespace tarnwick
