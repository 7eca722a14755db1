#include "CApiHost.h"
#include "MerchantHash.h"
#include "SandboxCheckoutTest.h"
#include "checkout/host/Constants.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/session/FeedbackViewController.h"
#include "checkout/session/WebPaymentViewController.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::Json;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using sandbox::BankRoad;
    using S = StaticDataModel;

    // A merchant's host that calls only the C interface (its QApplication aside, which the test program
    // makes), against the sandbox: it has no window, so each checkout opens in one of its own.
    class CApiHostE2ETest : public SandboxCheckoutTest {
    protected:
        CApiHostE2ETest()
            : SandboxCheckoutTest("e2e-c-host-salt-58")
        {
        }
        void showHostScreens() override { }
        void TearDown() override
        {
            SandboxCheckoutTest::TearDown();
            c_api_host_clear(&cHost);
        }

        // What a merchant hands the C interface: a JSON object of texts, its hash included.
        std::string customerData(const std::string& txnid) const
        {
            std::map<std::string, std::string> data { { "txnid", txnid }, { "amount", "499.00" },
                { "productinfo", "A book" }, { "firstname", "Asha" }, { "email", "asha@example.com" },
                { "phone", "9876543210" }, { "key", gateway->profile().merchantKey() }, { "pay_mode", "test" } };
            data["hash"] = sandbox::MerchantHash::compute(data, salt);
            return nlohmann::json(data).dump();
        }
        // Pays through the C host; the checkout's window, with its navigation stack in `checkout`.
        std::shared_ptr<platform::Window> payThroughTheCHost(const std::string& txnid)
        {
            if (!c_api_host_pay(&cHost, gateway->baseUrl().c_str(), customerData(txnid).c_str()))
                return nullptr;
            auto window = platform::Application::shared().keyWindow();
            checkout = window ? std::dynamic_pointer_cast<platform::NavigationController>(
                                    window->rootViewController()->presentedViewController())
                              : nullptr;
            return checkout ? window : nullptr;
        }
        // The host's `count`th result, once it has heard it.
        std::optional<Json> heard(int count)
        {
            if (!waitFor([&] { return cHost.results >= count; }) || !cHost.last_result)
                return std::nullopt;
            return Json::parse(cHost.last_result);
        }
        // Waits until the checkout's window has gone, nothing of it held.
        bool windowGone(std::shared_ptr<platform::Window>& window)
        {
            const std::weak_ptr<platform::Window> gone = window;
            window.reset();
            checkout.reset();
            return waitFor([&] { return gone.expired(); });
        }

        c_api_host cHost {};
    };

    TEST_F(CApiHostE2ETest, AHostOfTheCInterfaceAlonePaysInTheCheckoutsOwnWindowAndHearsOneResult)
    {
        ASSERT_EQ(platform::Application::shared().keyWindow(), nullptr);
        gateway->bankRoad().decideAtOnce(BankRoad::Decision::approve);
        auto window = payThroughTheCHost("E2E-C-HOST-1");
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->title(), "Pay with Tarnwick");
        ASSERT_TRUE(waitFor([this] { return top<PaymentOptionsView>() != nullptr; }));
        ASSERT_TRUE(tapMode(Constants::NetBankingOption));
        ASSERT_TRUE(waitFor([this] { return top<ListOptionsView>() != nullptr; }));
        ASSERT_TRUE(tapItem(*top<ListOptionsView>()->collectionMenu.lock(), "Harbour Bank"));
        const auto paid = heard(1);
        ASSERT_TRUE(paid);
        EXPECT_EQ((*paid)["result"], Json(S::TXN_SUCCESS_CODE));
        EXPECT_EQ((*paid)["payment_response"]["mode"], Json("netbankingview"));
        EXPECT_TRUE(windowGone(window));
        EXPECT_EQ(platform::Application::shared().keyWindow(), nullptr);
        EXPECT_EQ(cHost.results, 1);
    }

    TEST_F(CApiHostE2ETest, ClosingTheCheckoutsWindowCancelsAndASecondCheckoutOpensAnew)
    {
        for (const char* txnid : { "E2E-C-HOST-2", "E2E-C-HOST-3" }) {
            const int before = cHost.results;
            auto window = payThroughTheCHost(txnid);
            ASSERT_NE(window, nullptr) << txnid;
            ASSERT_TRUE(waitFor([this] { return top<PaymentOptionsView>() != nullptr; })) << txnid;

            // Closing the window asks the chooser's own cancel road: the profile asks for a reason first.
            window->performClose();
            EXPECT_TRUE(window->isVisible()) << txnid;
            const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(checkout->presentedViewController());
            ASSERT_NE(reasons, nullptr) << txnid;
            ScreenDriver::layout(*reasons);
            ASSERT_TRUE(ControlDriver::selectRow(*reasons->tblOptions.lock(), IndexPath::forRow(0))) << txnid;
            ASSERT_TRUE(ControlDriver::tap(*reasons->abortButton.lock())) << txnid;
            ASSERT_TRUE(ScreenDriver::tapAlertAction("OK")) << txnid;

            const auto cancelled = heard(before + 1);
            ASSERT_TRUE(cancelled) << txnid;
            EXPECT_EQ((*cancelled)["result"], Json(S::TXN_USERCANCELLED_CODE)) << txnid;
            EXPECT_TRUE(windowGone(window)) << txnid;
            EXPECT_EQ(cHost.results, before + 1) << txnid;
        }
    }

    // Run only by the test c-host.ends-on-the-bank-page (CMakeLists.txt), in a program of its own: what it
    // checks is how that program ends. The host's application ends while the checkout's window shows the
    // bank's page, and ends cleanly.
    TEST_F(CApiHostE2ETest, DISABLED_TheHostEndsWhileTheCheckoutsWindowShowsTheBankPage)
    {
        const auto window = payThroughTheCHost("E2E-C-HOST-4");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitFor([this] { return top<PaymentOptionsView>() != nullptr; }));
        ASSERT_TRUE(tapMode(Constants::NetBankingOption));
        ASSERT_TRUE(waitFor([this] { return top<ListOptionsView>() != nullptr; }));
        ASSERT_TRUE(tapItem(*top<ListOptionsView>()->collectionMenu.lock(), "Harbour Bank"));
        ASSERT_TRUE(waitFor([this] { return top<WebPaymentViewController>() != nullptr; }));
        ASSERT_TRUE(waitFor([this] { return gatewayReceived(BankRoad::submitPath); }));
        EXPECT_EQ(cHost.results, 0);
        checkout.reset();
    }

} // namespace
} // namespace tarnwick
