/*
 * Applies discount codes on the two discount screens and checks what they hand back to the screen
 * that opened them. A test first opens a session, because the access token, the public key and the
 * list of codes come from it; then it places a discount screen on the checkout by hand, with the
 * values a payment screen would supply. A shared delegate records the outcome, so an empty record
 * means that no discount was passed on.
 */
#include "MerchantHash.h"
#include "SandboxCheckoutTest.h"
#include "checkout/discount/DiscountListViewController.h"
#include "checkout/discount/DiscountViewController.h"
#include "checkout/kit/CustomAlertViewController.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/modes/SessionReply.h"
#include "paywithtarnwick/Payment.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ToastView.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::Json;
    using platform::testing::ControlDriver;

    // Stands in for the payment screen behind both kinds of discount screen, keeping their reports
    // apart: whole replies from the list in entries, and code=amount texts from the dialog in
    // dialog.
    class Received : public DiscountListViewControllerDelegate, public DiscountViewControllerDelegate {
    public:
        void updateDiscountValues(const Json& response) override { entries.push_back(response); }
        void updateDiscountValue(const std::string& finalAmount, const std::string& code, const std::string&,
            const std::string&) override
        {
            dialog.push_back(code + "=" + finalAmount);
        }
        std::vector<Json> entries;
        std::vector<std::string> dialog;
    };

    // The discount screens against the sandbox's codes, with the real HTTP client, in a started session.
    class DiscountE2ETest : public SandboxCheckoutTest {
    protected:
        DiscountE2ETest()
            : SandboxCheckoutTest("e2e-discount-salt-51")
        {
        }

        // True once the chooser is on top. openList and the dialog test read the access token from
        // the payment, so this has to succeed before either is used.
        bool openSession()
        {
            openCheckout("E2E-DISC-1", "1000.00");
            return checkout && waitFor([this] {
                return std::dynamic_pointer_cast<PaymentOptionsView>(checkout->topViewController()) != nullptr;
            });
        }
        std::shared_ptr<DiscountListViewController> openList(const std::string& cardNumber)
        {
            auto list = std::make_shared<DiscountListViewController>();
            list->payment = payment;
            list->paymentMode = "creditcard";
            // 18 more than the 1000.00 the session was opened with, while the expected discounts
            // below are reckoned on the 1000.
            list->payableAmount = 1018;
            list->accessKey = payment->access_token;
            list->publicKey = SessionReply::publicKey(payment.get());
            list->paymentoption = "creditcardview";
            list->cardNumber = cardNumber;
            list->coupanList = SessionReply::data(payment.get(), "discount_code_list").array();
            list->delegate = received;
            checkout->pushViewController(list, false);
            ControlDriver::layout(*list->view());
            return list;
        }
        // True means only that the request has ended, whether the code was accepted or refused;
        // the caller checks which. The wait relies on the tap having started the request before it
        // returns.
        static bool applyTyped(DiscountListViewController& list, const std::string& code)
        {
            ControlDriver::type(*list.txtVoucherCode.lock(), code);
            ControlDriver::tap(*list.btnApplyVoucher.lock());
            return waitFor([&list] { return !list.isRequesting(); });
        }

        // Owned by the fixture, so the recorder lives as long as the test whatever hold the
        // screens keep on it.
        std::shared_ptr<Received> received = std::make_shared<Received>();
    };

    TEST_F(DiscountE2ETest, AnAcceptedCodeComesBackWithTheDiscountedAmountForTheMode)
    {
        ASSERT_TRUE(openSession());
        const auto list = openList("4111111111111111");
        ASSERT_TRUE(applyTyped(*list, "VISA15"));
        const auto alert = std::dynamic_pointer_cast<CustomAlertViewController>(list->presentedViewController());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->strMgs, "Discount code applied");
        // Confirming the alert is what completes the exchange, so the recorded entry is read only
        // after it.
        alert->btnOkayAction(nullptr);
        ASSERT_EQ(received->entries.size(), 1U);
        const Json entry = received->entries[0];
        EXPECT_EQ(entry["discount_code"].string(), "VISA15");
        // 15% of 1000 is 150, which leaves 850.
        EXPECT_EQ(entry["discount_amount"].number(), 150);
        EXPECT_EQ(entry["discounted_amount"].number(), 850);
        // The charge is read from the reply itself, so the check is that the sum adds up and not
        // that the fee has a certain rate.
        EXPECT_EQ(entry["final_amount"].number(), 850 + entry["tarnwick_charge"].number());
    }

    TEST_F(DiscountE2ETest, ARefusedCodeLeavesTheListWithTheGatewaysReason)
    {
        ASSERT_TRUE(openSession());
        // One code for the wrong kind of card, one expired and one unknown: each must show its own
        // reason.
        const struct {
            std::string card;
            std::string code;
            std::string reason;
        } rows[] = {
            { "5555555555554444", "VISA15", "This discount code needs a visa card" },
            { "4111111111111111", "SUMMER20", "This discount code has expired" },
            { "4111111111111111", "NOSUCH", "Invalid discount code" },
        };
        for (const auto& row : rows) {
            // Each row gets a fresh list, so an error text left by the row before cannot satisfy
            // the check.
            const auto list = openList(row.card);
            ASSERT_TRUE(applyTyped(*list, row.code)) << row.code;
            EXPECT_EQ(list->lblErrorCode.lock()->text(), row.reason) << row.code;
            EXPECT_EQ(list->presentedViewController(), nullptr) << row.code;
            // The toast is hidden and the list popped before the next row, which leaves the
            // chooser on top again.
            platform::Toast::hide(*list->view());
            checkout->popViewController(false);
        }
        EXPECT_TRUE(received->entries.empty());
    }

    TEST_F(DiscountE2ETest, TheDialogSendsTheCardPrefixAndReportsTheCodeItSent)
    {
        ASSERT_TRUE(openSession());
        auto dialog = std::make_shared<DiscountViewController>();
        dialog->paymentoption = "debitcardview";
        dialog->accessKey = payment->access_token;
        dialog->payment = payment;
        // Only the first six digits of the card are given to the dialog, not the whole number as
        // with the list.
        dialog->bin_number = "411111";
        // The undiscounted total for a debit card: 1000 plus 0.9%, which is 9.
        dialog->payableAmount = 1009;
        dialog->delegate = received;
        dialog->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
        checkout->present(dialog, false);
        ControlDriver::layout(*dialog->view());
        ControlDriver::type(*dialog->txtPromocode.lock(), "BOOKS10");
        ControlDriver::tap(*dialog->btnApplyButton.lock());
        ASSERT_TRUE(waitFor([this] { return !received->dialog.empty(); }));
        // 10% off 1000, then the debit card fee of 0.9% on the 900 left.
        EXPECT_EQ(received->dialog, std::vector<std::string> { "BOOKS10=908.1" });
        // The delegate can hear of the code before the dialog has gone, so its closing is awaited
        // separately.
        EXPECT_TRUE(waitFor([this] { return checkout->presentedViewController() == nullptr; }));
    }

} // namespace
} // namespace tarnwick
