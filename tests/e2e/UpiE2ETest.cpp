#include "MerchantHash.h"
#include "SandboxCheckoutTest.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "BankRoad.h"
#include "checkout/upi/OlaView.h"
#include "checkout/upi/UPIPaymentView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using S = StaticDataModel;

    // The UPI collect screen against the sandbox's UPI endpoints, with the real HTTP client and real time:
    // the host hears the outcome through the checkout's result road.
    class UpiE2ETest : public SandboxCheckoutTest {
    protected:
        UpiE2ETest()
            : SandboxCheckoutTest("e2e-upi-salt-27")
        {
        }

        // Opens a checkout for a customer with `phone` and waits for the mode chooser.
        std::shared_ptr<PaymentOptionsView> openChooser(const std::string& phone = "9876543210")
        {
            std::map<std::string, std::string> data { { "txnid", "E2E-UPI-1" }, { "amount", "250.00" },
                { "productinfo", "Books" }, { "firstname", "Asha" }, { "email", "asha@example.com" },
                { "phone", phone }, { "key", gateway->profile().merchantKey() }, { "pay_mode", "test" } };
            data["hash"] = sandbox::MerchantHash::compute(data, salt);
            payment = std::make_shared<Payment>(data);
            PayWithTarnwick::invokePaymentOptionsView(payment, hostScreen);
            checkout = std::dynamic_pointer_cast<platform::NavigationController>(hostScreen->presentedViewController());
            if (!checkout || !waitFor([this] { return std::dynamic_pointer_cast<PaymentOptionsView>(checkout->topViewController()) != nullptr; }))
                return nullptr;
            return std::dynamic_pointer_cast<PaymentOptionsView>(checkout->topViewController());
        }
        std::shared_ptr<UPIPaymentView> collect(const std::string& address)
        {
            const auto chooser = openChooser();
            if (!chooser)
                return nullptr;
            auto screen = std::make_shared<UPIPaymentView>();
            screen->payment = payment;
            screen->paymentCallback = chooser->kovCallBack;
            screen->upiAdd = address;
            screen->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
            checkout->present(screen, false);
            return screen;
        }
        std::shared_ptr<OlaView> openWallet(const std::string& phone)
        {
            const auto chooser = openChooser(phone);
            if (!chooser)
                return nullptr;
            auto screen = std::make_shared<OlaView>();
            screen->payment = payment;
            screen->paymentCallback = chooser->kovCallBack;
            screen->payableAmount = 253;
            screen->paymentMode = "ola";
            checkout->pushViewController(screen, false);
            return screen;
        }

        bool result(const std::string& code, double seconds = 30)
        {
            return waitFor([this] { return !host->results.empty(); }, seconds) && host->results.size() == 1
                && host->results[0]["result"].string() == code;
        }
    };

    TEST_F(UpiE2ETest, ACollectRequestApprovedAfterTwoPendingPollsIsPaid)
    {
        const auto screen = collect("asha@upi");
        ASSERT_TRUE(screen);
        ASSERT_TRUE(result(S::TXN_SUCCESS_CODE));
        EXPECT_EQ(host->results[0]["payment_response"]["upi_va"].string(), "asha@upi");
        EXPECT_EQ(gateway->sessions().find(screen->payment->access_token.value_or(""))->state, "paid");
    }

    TEST_F(UpiE2ETest, ADeclinedCollectRequestIsAFailedPayment)
    {
        ASSERT_TRUE(collect("decline@upi"));
        EXPECT_TRUE(result(S::TXN_FAILED_CODE));
    }

    TEST_F(UpiE2ETest, AWithdrawnCollectRequestIsReportedOnce)
    {
        const auto screen = collect("wait@upi");
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitFor([&screen] { return screen->exceptionCount == 1; }));
        screen->btnCancel(nullptr);
        ASSERT_TRUE(result(S::TXN_UPI_CANCELLED_CODE));
        waitFor([] { return false; }, 3);
        EXPECT_EQ(host->results.size(), 1U);
    }

    TEST_F(UpiE2ETest, AnEligibleWalletPaysThroughTheBankRoad)
    {
        gateway->bankRoad().decideAtOnce(sandbox::BankRoad::Decision::approve);
        const auto wallet = openWallet("9876543210");
        ASSERT_TRUE(wallet);
        ASSERT_TRUE(waitFor([&wallet] { return wallet->btnPay.lock()->isEnabled(); }));
        EXPECT_EQ(wallet->lblTitle.lock()->text(), "We will proceed with the mobile number +919876543210");
        wallet->btnPayAction(nullptr);
        EXPECT_TRUE(result(S::TXN_SUCCESS_CODE, 60));
    }

    TEST_F(UpiE2ETest, AnIneligibleWalletSaysWhyAndOffersToAskAgain)
    {
        const auto wallet = openWallet("9876540000");
        ASSERT_TRUE(wallet);
        ASSERT_TRUE(waitFor([&wallet] { return !wallet->btnRefreshButton.lock()->isHidden(); }));
        EXPECT_EQ(wallet->lblTitle.lock()->text(), "This mobile number has no wallet with enough balance");
        EXPECT_FALSE(wallet->btnPay.lock()->isEnabled());
        EXPECT_TRUE(host->results.empty());
    }

} // namespace
} // namespace tarnwick
