/*
 * Takes the saved-cards screen through the life of a discount code: opening the code list, the
 * gateway accepting or refusing a code, the applied panel with its amounts, and the ways the code
 * is dropped again. A test opens the screen with cards and codes as JSON, types a CVV, and calls
 * apply() to bring up the list. accept() then plays the gateway's reply and must end with the
 * screen back on top, so it works only while the list is open. Replies are canned and harness.time
 * is run until idle after the steps that schedule work, before their results are read.
 * showsApplied() reduces the two voucher panels to one answer.
 */
#include "../AccessibleSeen.h"
#include "SavedCardsTestSupport.h"
#include "checkout/discount/DiscountListViewController.h"
#include "checkout/host/Color.h"
#include "checkout/kit/CustomAlertViewController.h"
#include "platform/net/HttpResponse.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ToastView.h"

namespace tarnwick {
namespace {

    using platform::Json;
    using platform::testing::ControlDriver;
    using testing::ModesHarness;
    using testing::SavedCardsTest;

    // The figures fit an order of 1000: less 100 gives 900 discounted, plus the 9.5 charge gives
    // 909.5 to pay. No two are alike, so a label filled from the wrong field shows up.
    const std::string fullEntry = R"({"discount_code":"BOOKS10","offer_type":"Percentage","discount_amount":100,
        "final_amount":909.5,"tarnwick_charge":9.5,"discounted_amount":900})";

    // The gateway's acceptance of a code, with `entry` for the saved-card payment option.
    std::string accepted(const std::string& entry)
    {
        // The entry is pasted in as it stands, so it must be a complete JSON value. It sits under
        // savedcardview, the same option name the list is opened with.
        return R"({"status":true,"msg":"Code applied","possible_tdr":{"savedcardview":)" + entry + "}}";
    }

    class SaveCardsDiscountTest : public SavedCardsTest {
    protected:
        // Null when something other than the list is on top, which is how the tests tell whether
        // applying opened it.
        std::shared_ptr<DiscountListViewController> list() const { return harness.topAs<DiscountListViewController>(); }
        void apply()
        {
            // The action is called directly, without a sender. Time then runs so that what it
            // scheduled is done before list() looks at the top controller.
            screen->btnApplyVoucher(nullptr);
            harness.time->runUntilIdle();
        }
        // On the open list: the customer types BOOKS10 and applies it, the gateway accepts it with `entry`
        // and the customer confirms the announcement.
        void accept(const std::string& entry)
        {
            // A failed ASSERT leaves only this helper, and the calling test goes on to its own
            // expectations. Fatal assertions are also why the helper returns void and hands
            // nothing back.
            const auto opened = list();
            ASSERT_NE(opened, nullptr);
            ControlDriver::type(*opened->txtVoucherCode.lock(), "BOOKS10");
            ASSERT_TRUE(ControlDriver::tap(*opened->btnApplyVoucher.lock()));
            harness.time->runUntilIdle();
            // The tap's request must already be out to be answered, hence the run until idle
            // before this. The answer is matched by path, and the test stops here if no such
            // request was waiting.
            ASSERT_TRUE(harness.network.http().answer(
                platform::HttpResponse::answer(200, accepted(entry)), "/webservice/applyDiscountCode"));
            harness.time->runUntilIdle();
            const auto announcement = std::dynamic_pointer_cast<CustomAlertViewController>(opened->presentedViewController());
            ASSERT_NE(announcement, nullptr);
            // Confirming the announcement is what closes the list and hands the entry over, so the
            // last check expects the saved-cards screen itself on top.
            announcement->btnOkayAction(nullptr);
            harness.time->runUntilIdle();
            ASSERT_EQ(harness.top(), screen);
        }
        bool showsApplied() const
        {
            // Both the visibility and the bottom constraints have to agree: one panel shown with
            // its constraint active, the other hidden with its constraint off. A mixture counts as
            // not applied.
            return !screen->viewOfAppliedVoucher.lock()->isHidden() && screen->viewOfApplyVoucher.lock()->isHidden()
                && screen->bottomOfAppliedVoucher->isActive() && !screen->bottomOfApplyVoucher->isActive();
        }
    };

    TEST_F(SaveCardsDiscountTest, ApplyingAskesForTheCvvFirstAndThenOpensTheListWithTheCardsContext)
    {
        // The rows show which check wins. With no codes the CVV is empty too, yet only the toast
        // about codes appears and the error line stays blank. Without a stored card nothing is
        // shown at all, even with a CVV of the right length. For a CVV fault the toast and the
        // error line speak together.
        const struct {
            std::string name;
            std::string cards;
            std::string codes;
            bool tick;
            std::string cvv;
            std::string toast;
            std::string error;
            bool opens;
        } cases[] = {
            { "no stored card", "[]", twoCodes, false, "123", "", "", false },
            { "no codes", threeCards, "[]", false, "", "Discount codes are not available for this payment mode", "", false },
            { "empty", threeCards, twoCodes, false, "", "Please enter CVV number before applying discount code",
                "Enter CVV number", false },
            { "two", threeCards, twoCodes, false, "12", "Please enter valid CVV number before applying discount code",
                "Invalid CVV number", false },
            { "three", threeCards, twoCodes, false, "123", "", "", true },
            { "ticked", threeCards, twoCodes, true, "", "", "", true },
        };
        for (const auto& c : cases) {
            open(c.cards, c.codes);
            if (c.tick)
                screen->btnHideTextfield(nullptr);
            ControlDriver::type(cvvField(), c.cvv);
            apply();
            const auto toast = platform::testing::ScreenDriver::currentToast();
            EXPECT_EQ(toast ? toast->message() : "", c.toast) << c.name;
            EXPECT_EQ(errorLine(), c.error) << c.name;
            EXPECT_EQ(list() != nullptr, c.opens) << c.name;
            if (c.tick) {
                // Ticking the no-CVV box commits "0" as the CVV, which passes the check although
                // nothing was typed.
                EXPECT_EQ(screen->selectedCVV, "0");
            }
            // Clears what this round left behind, so the next one cannot read an earlier toast or
            // find an earlier list on top.
            platform::Toast::hide(*screen->view());
            harness.checkout->popToRootViewController(false);
        }

        open(threeCards, twoCodes, R"(,"enable_save_card":true,"enable_discount_code":"1")");
        // Rows count from zero, so this is the third card, 9003. It is chosen before the CVV is
        // typed because choosing a row empties the field.
        ASSERT_TRUE(ControlDriver::selectRow(table(), platform::IndexPath::forRow(2)));
        ControlDriver::type(cvvField(), "4321");
        apply();
        const auto opened = list();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->paymentoption, "savedcardview");
        EXPECT_EQ(opened->savedcard_id, "9003");
        // The list gets neither the number nor the leading digits of a stored card; the id alone
        // identifies it.
        EXPECT_EQ(opened->cardNumber, "");
        EXPECT_EQ(opened->bin_number, "");
        EXPECT_EQ(opened->coupanList.size(), 2U);
        EXPECT_EQ(opened->accessKey, "AK-7");
        EXPECT_EQ(opened->publicKey, screen->publicKey);
        EXPECT_EQ(opened->selectedCoupon, (std::vector<std::int64_t> { 3, 7 }));
        EXPECT_TRUE(opened->isSaveCard);
        EXPECT_TRUE(opened->isDiscount);
        EXPECT_EQ(opened->payment, payment);
        EXPECT_EQ(opened->paymentCallback, callback);
        EXPECT_EQ(opened->paymentMode, "creditcard");
        EXPECT_EQ(opened->payableAmount, 1000);
        EXPECT_EQ(opened->delegate, screen);
        // The list asks for the code with the stored card's id, and never with the CVV.
        ControlDriver::type(*opened->txtVoucherCode.lock(), "BOOKS10");
        ASSERT_TRUE(ControlDriver::tap(*opened->btnApplyVoucher.lock()));
        const auto requests = harness.network.http().requests();
        ASSERT_FALSE(requests.empty());
        const std::string body = requests.back().body;
        EXPECT_NE(body.find("mode_selected=savedcardview"), std::string::npos) << body;
        EXPECT_NE(body.find("savedcard_id=9003"), std::string::npos) << body;
        EXPECT_EQ(body.find("4321"), std::string::npos) << body;
        // The refusal carries an error and no possible_tdr, so there is no entry that could be
        // applied.
        ASSERT_TRUE(harness.network.http().answer(
            platform::HttpResponse::answer(200, R"({"status":false,"error":"Expired"})"), "/webservice/applyDiscountCode"));
        harness.time->runUntilIdle();
        // Leaving the list by its back control changes nothing.
        harness.checkout->popViewController(false);
        harness.time->runUntilIdle();
        EXPECT_FALSE(showsApplied());
        EXPECT_EQ(screen->discountCode, "");
    }

    TEST_F(SaveCardsDiscountTest, AnAcceptedCodeFillsTheAppliedPanelAndTravelsWithThePayment)
    {
        // The order's own fee of 18 differs from the 9.5 in the accepted entry, so the labels
        // reveal which of the two is being shown, and the 18 can be recognised when it returns.
        open(threeCards, twoCodes, R"(,"amount":1000,"is_tdr_on_customer":true,"possible_tdr":{"creditcard":{"tarnwick_charge":18}})");
        ControlDriver::type(cvvField(), "321");
        apply();
        accept(fullEntry);
        EXPECT_TRUE(showsApplied());
        EXPECT_EQ(screen->discountCode, "BOOKS10");
        const auto line = screen->lblAppliedVoucher.lock()->attributedText();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->string(), "BOOKS10 applied (Percentage)");
        // Index 0 is the first letter of the code. The code fills 0 to 6 and " applied (" fills 7
        // to 16, so 17 is the P of Percentage.
        EXPECT_EQ(line->attributes(0).foregroundColor, Color::redColor);
        EXPECT_EQ(line->attributes(17).foregroundColor, platform::Color::grayColor());
        // Whole amounts are written with one decimal, so 100 becomes 100.0, while 909.5 stays as
        // it is.
        EXPECT_EQ(text(screen->lblCoupanAppliedPrice), "-\u20B9100.0");
        EXPECT_EQ(text(screen->lblTotalPayment), "\u20B9909.5");
        EXPECT_EQ(text(screen->lblDiscountedConFee), "+\u20B99.5");
        EXPECT_EQ(text(screen->lblDiscountedAmount), "\u20B9900.0");
        EXPECT_FALSE(screen->lblConvenienceFeeTitle->isHidden());
        // The amount panel tells the order's amount while the code applies, also after the list popped.
        EXPECT_EQ(text(screen->lblPayableAmount), "Transaction Amount");
        EXPECT_EQ(text(screen->lblTotalAmount), "\u20B91000.0");
        EXPECT_EQ(text(screen->lblConvenienceFee), "");

        ASSERT_TRUE(ControlDriver::tap(*screen->btnPay.lock()));
        harness.time->runUntilIdle();
        ASSERT_TRUE(bankForm());
        EXPECT_EQ((*bankForm())["discount_code"], "BOOKS10");
        EXPECT_EQ(decrypt((*bankForm())["saved_card_cvv"]), "321");
        harness.checkout->popViewController(false);
        harness.time->runUntilIdle();

        // Any keystroke in the CVV field, even one the field refuses, drops the code.
        ControlDriver::type(cvvField(), "4");
        apply();
        accept(fullEntry);
        // The field kept 321 and the 4 filled its fourth place, so the 5 is refused and type()
        // counts 0 characters. The code goes even so.
        EXPECT_EQ(ControlDriver::type(cvvField(), "5"), 0);
        EXPECT_FALSE(showsApplied());
        EXPECT_EQ(screen->discountCode, "");
        EXPECT_EQ(text(screen->lblPayableAmount), "Payable Amount");
        EXPECT_EQ(text(screen->lblTotalAmount), "\u20B91000.0");
        EXPECT_EQ(text(screen->lblConvenienceFee), "\u20B918.0(Convenience fee)");
        EXPECT_EQ(text(screen->lblTotalPayment), "\u20B91000.0");
    }

    TEST_F(SaveCardsDiscountTest, TheAppliedCodesCloseControlIsNamedForWhatItDoesAndRemovesIt)
    {
        open(threeCards, twoCodes, R"(,"amount":1000)");
        ControlDriver::type(cvvField(), "321");
        apply();
        accept(fullEntry);
        ASSERT_TRUE(showsApplied());
        std::shared_ptr<platform::Button> close;
        // Finds the button by its cross among the panel's direct children. Other parts leave the
        // earlier find in place, and with several matches the last would be taken.
        for (const auto& part : screen->viewOfAppliedVoucher.lock()->subviews()) {
            const auto button = std::dynamic_pointer_cast<platform::Button>(part);
            close = button && button->currentTitle() == "\u2715" ? button : close;
        }
        ASSERT_NE(close, nullptr);
        const auto seen = testing::AccessibleSeen::of(*close);
        EXPECT_EQ(seen.role, QAccessible::Button);
        // The title is only a cross, so the accessible name has to be set apart from it.
        EXPECT_EQ(seen.name, "Remove discount code");
        ASSERT_TRUE(ControlDriver::tap(*close));
        EXPECT_FALSE(showsApplied());
        EXPECT_EQ(screen->discountCode, "");
    }

    TEST_F(SaveCardsDiscountTest, MissingOrTextAmountsAndAMerchantBorneFee)
    {
        open(threeCards, twoCodes, R"(,"is_tdr_on_customer":false)");
        ControlDriver::type(cvvField(), "321");
        apply();
        // Amounts sent as text or null are not converted and show as 0.0. The charge is a true
        // number: 0.125 is exact in binary, so 0.13 shows that a tie is rounded up and not to the
        // even 0.12.
        accept(R"({"discount_code":"FLAT50","offer_type":"Flat","discount_amount":"50","final_amount":"950",
            "tarnwick_charge":0.125,"discounted_amount":null})");
        EXPECT_EQ(text(screen->lblCoupanAppliedPrice), "-\u20B90.0");
        EXPECT_EQ(text(screen->lblTotalPayment), "\u20B90.0");
        EXPECT_EQ(text(screen->lblDiscountedConFee), "+\u20B90.13");
        EXPECT_EQ(text(screen->lblDiscountedAmount), "\u20B90.0");
        // When the merchant bears the fee, both fee labels are hidden, although the amount's text
        // is still filled in.
        EXPECT_TRUE(screen->lblConvenienceFeeTitle->isHidden());
        EXPECT_TRUE(screen->lblDiscountedConFee.lock()->isHidden());

        // Removed, then another code whose entry lacks amounts: the earlier texts come back with the panel.
        screen->btnClosedCoupan(nullptr);
        EXPECT_EQ(screen->discountCode, "");
        // Removing a code leaves the typed CVV alone, so the list opens again without new typing.
        apply();
        accept(R"({"offer_type":"Other"})");
        EXPECT_TRUE(showsApplied());
        // This entry names no code, so nothing refills what the removal cleared, although the
        // panel is shown.
        EXPECT_EQ(screen->discountCode, "");
        EXPECT_EQ(screen->lblAppliedVoucher.lock()->attributedText()->string(), "FLAT50 applied (Flat)");
        EXPECT_EQ(text(screen->lblCoupanAppliedPrice), "-\u20B90.0");

        // The no-CVV tick drops the code as well.
        screen->btnHideTextfield(nullptr);
        EXPECT_FALSE(showsApplied());
        EXPECT_EQ(text(screen->lblTotalPayment), "\u20B91000.0");
    }

} // namespace
} // namespace tarnwick
