/*
 * Checks what the host is told, and what state the gateway keeps, when a customer pays by UPI
 * collect request or by wallet. Each test opens the mode chooser, then puts the screen under test
 * on the same navigation controller and gives it the chooser's callback, which carries the outcome
 * back. openChooser fills `payment` and `checkout`, so the helpers that read them need it to have
 * run first. Everything happens in real time, so tests poll the gateway's record, the screens and
 * the host's results with waitFor before acting or asserting.
 */
#include "MerchantHash.h"
#include "SandboxCheckoutTest.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "BankRoad.h"
#include "UpiEndpoints.h"
#include "checkout/session/TimeProgress.h"
#include "checkout/session/sessionExpireView.h"
#include "checkout/upi/OlaView.h"
#include "checkout/upi/UPIPaymentView.h"
#include "platform/dispatch/Date.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <algorithm>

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
            // Computed last, from the fields already in the map: a hashed field changed after this
            // would no longer match its hash.
            data["hash"] = sandbox::MerchantHash::compute(data, salt);
            payment = std::make_shared<Payment>(data);
            PayWithTarnwick::invokePaymentOptionsView(payment, hostScreen);
            checkout = std::dynamic_pointer_cast<platform::NavigationController>(hostScreen->presentedViewController());
            // The null check comes first because the lambda dereferences `checkout`.
            if (!checkout || !waitFor([this] { return std::dynamic_pointer_cast<PaymentOptionsView>(checkout->topViewController()) != nullptr; }))
                return nullptr;
            return std::dynamic_pointer_cast<PaymentOptionsView>(checkout->topViewController());
        }
        // Shows the collect screen for `address`, or returns null when the chooser never came. The
        // address selects the course the tests rely on: "asha@upi" gets paid, "decline@upi" fails
        // and "wait@upi" stays pending.
        std::shared_ptr<UPIPaymentView> collect(const std::string& address)
        {
            const auto chooser = openChooser();
            if (!chooser)
                return nullptr;
            auto screen = std::make_shared<UPIPaymentView>();
            screen->payment = payment;
            // The chooser's own callback, so an outcome reaches the host as it would had the
            // chooser opened this screen.
            screen->paymentCallback = chooser->kovCallBack;
            screen->upiAdd = address;
            screen->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
            checkout->present(screen, false);
            return screen;
        }
        // The phone number goes into the payment itself and decides eligibility: 9876543210 may
        // pay, 9876540000 may not.
        std::shared_ptr<OlaView> openWallet(const std::string& phone)
        {
            const auto chooser = openChooser(phone);
            if (!chooser)
                return nullptr;
            auto screen = std::make_shared<OlaView>();
            screen->payment = payment;
            screen->paymentCallback = chooser->kovCallBack;
            // Set apart from the payment's own amount, and different from it: 253 against 250.00.
            screen->payableAmount = 253;
            screen->paymentMode = "ola";
            checkout->pushViewController(screen, false);
            return screen;
        }

        // A total over all the requests the gateway lists, not a count since the last call, so a
        // test waits for 2 and then 3 to see the third poll arrive.
        std::size_t statusPolls() const
        {
            const auto requests = gateway->receivedRequests();
            return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(),
                [](const sandbox::GatewayRequest& request) { return request.path == sandbox::UpiEndpoints::statusPath; }));
        }
        // The session ends at the countdown's next tick: it is restarted as if it had begun sixteen minutes ago.
        void endTheSessionNow() { TimeProgress::setup(checkout, platform::Date::now().addingTimeInterval(-16 * 60)); }
        // Needs a session the gateway already knows, so call it only after a poll or a result has
        // shown that the payment has one.
        std::string sessionState() const { return gateway->sessions().find(payment->access_token.value_or(""))->state; }

        // True only if a first result comes in time, is the sole one and carries `code`. It
        // returns at that first result, so a duplicate arriving later is not seen here; tests that
        // care wait on and count again.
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
        // The screen's payment is the same object as the fixture's, so this is the state
        // sessionState() reads.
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
        // Tested for equality: a count that passed 1 between two checks would never satisfy this
        // wait.
        ASSERT_TRUE(waitFor([&screen] { return screen->exceptionCount == 1; }));
        screen->btnCancel(nullptr);
        ASSERT_TRUE(result(S::TXN_UPI_CANCELLED_CODE));
        // The condition never holds, so this simply runs the event loop for three seconds, giving
        // a second result the chance to arrive.
        waitFor([] { return false; }, 3);
        EXPECT_EQ(host->results.size(), 1U);
    }

    // The request could still be approved in the UPI app: it is withdrawn at the gateway before the expired
    // screen shows, and the host hears of the expiry from that screen.
    TEST_F(UpiE2ETest, ACollectRequestPendingAtTheSessionsEndIsWithdrawn)
    {
        const auto screen = collect("wait@upi");
        ASSERT_TRUE(screen);
        // One poll shows that the collect request is under way, so the session's end has something
        // to withdraw.
        ASSERT_TRUE(waitFor([this] { return statusPolls() >= 1; }));
        endTheSessionNow();
        ASSERT_TRUE(waitFor([] {
            return std::dynamic_pointer_cast<sessionExpireView>(platform::testing::ScreenDriver::visibleViewController()) != nullptr;
        }));
        EXPECT_TRUE(gatewayReceived(sandbox::UpiEndpoints::withdrawPath));
        EXPECT_EQ(sessionState(), "cancelled");
        // The expired screen has told the host nothing by itself; the result follows the press on
        // its back button below.
        EXPECT_TRUE(host->results.empty());
        const auto expired = std::dynamic_pointer_cast<sessionExpireView>(checkout->topViewController());
        ASSERT_TRUE(expired);
        expired->brnBack.lock()->sendActions(platform::ControlEvent::touchUpInside);
        ASSERT_TRUE(result(S::TXN_SESSION_EXPIRED_CODE));
        waitFor([] { return false; }, 3);
        EXPECT_EQ(host->results.size(), 1U);
    }

    // The gateway has taken the payment when the session ends, but the poll's answer is still on its way.
    TEST_F(UpiE2ETest, APollOutAtTheSessionsEndThatAnswersSuccessIsReportedAsPaid)
    {
        const auto screen = collect("asha@upi");
        ASSERT_TRUE(screen);
        // Pending twice, then paid: the third poll's answer is held while the session ends.
        ASSERT_TRUE(waitFor([this] { return statusPolls() == 2; }));
        // A poll is counted when it arrives, not when it is answered. The pause lets the second
        // answer leave, so that the fault set next falls on the third poll.
        waitFor([] { return false; }, 0.5);
        gateway->scriptFault(sandbox::UpiEndpoints::statusPath, sandbox::Fault { sandbox::Fault::Kind::LateReply, 5 });
        // The session may end only once the third poll is at the gateway, or no answer would be
        // outstanding.
        ASSERT_TRUE(waitFor([this] { return statusPolls() == 3; }));
        endTheSessionNow();
        ASSERT_TRUE(result(S::TXN_SUCCESS_CODE));
        EXPECT_TRUE(gatewayReceived(sandbox::UpiEndpoints::withdrawPath)) << "the session ended while the poll was out";
        // The withdrawal reached the gateway too, yet the session stays paid.
        EXPECT_EQ(sessionState(), "paid");
        waitFor([] { return false; }, 3);
        EXPECT_EQ(host->results.size(), 1U);
    }

    // The gateway cannot be reached for the withdrawal at the session's end while the customer approves the
    // request: the collect screen keeps following it, and the host hears the payment, not the expiry.
    TEST_F(UpiE2ETest, APaymentMadeWhileTheSessionsWithdrawalFailsIsReportedAsPaid)
    {
        // Scripted before the screen opens, so the fault is in place whenever the withdrawal is
        // sent.
        gateway->scriptFault(sandbox::UpiEndpoints::withdrawPath, sandbox::Fault { sandbox::Fault::Kind::ServerErrorHtml }, 3);
        const auto screen = collect("asha@upi");
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitFor([this] { return statusPolls() >= 1; }));
        endTheSessionNow();
        ASSERT_TRUE(result(S::TXN_SUCCESS_CODE));
        EXPECT_TRUE(gatewayReceived(sandbox::UpiEndpoints::withdrawPath));
        EXPECT_EQ(sessionState(), "paid");
        waitFor([] { return false; }, 3);
        EXPECT_EQ(host->results.size(), 1U);
    }

    TEST_F(UpiE2ETest, AnEligibleWalletPaysThroughTheBankRoad)
    {
        // Decided before the wallet opens, so the payment needs no action at the bank step.
        gateway->bankRoad().decideAtOnce(sandbox::BankRoad::Decision::approve);
        const auto wallet = openWallet("9876543210");
        ASSERT_TRUE(wallet);
        // The button is enabled only some time after the screen opens, so the title and the
        // payment wait for it.
        ASSERT_TRUE(waitFor([&wallet] { return wallet->btnPay.lock()->isEnabled(); }));
        EXPECT_EQ(wallet->lblTitle.lock()->text(), "We will proceed with the mobile number +919876543210");
        wallet->btnPayAction(nullptr);
        EXPECT_TRUE(result(S::TXN_SUCCESS_CODE, 60));
    }

    TEST_F(UpiE2ETest, AnIneligibleWalletSaysWhyAndOffersToAskAgain)
    {
        const auto wallet = openWallet("9876540000");
        ASSERT_TRUE(wallet);
        // The refresh button's appearance marks the refusal; a disabled pay button alone could
        // also mean that no answer has come yet.
        ASSERT_TRUE(waitFor([&wallet] { return !wallet->btnRefreshButton.lock()->isHidden(); }));
        EXPECT_EQ(wallet->lblTitle.lock()->text(), "This mobile number has no wallet with enough balance");
        EXPECT_FALSE(wallet->btnPay.lock()->isEnabled());
        EXPECT_TRUE(host->results.empty());
    }

} // namespace
} // namespace tarnwick
