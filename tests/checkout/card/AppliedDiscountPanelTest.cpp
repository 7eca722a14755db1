/*
 * Exercises the voucher area of the card screen: which codes a road offers, what the two discount
 * screens are given when they open, and how their answers rewrite the amounts and the
 * discount_code of the card form. The fixture opens a screen with a session and a list of codes;
 * the tests type, tap and read the labels back. Answers come in through the screen's delegate
 * calls, updateDiscountValues from the list of codes and updateDiscountValue from the single-code
 * screen. Several tests make these calls themselves, and the last one goes through both screens
 * with faked network replies.
 */
#include "CardTestSupport.h"
#include "checkout/card/AppliedDiscountPanel.h"
#include "checkout/host/Color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CustomAlertViewController.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/Button.h"
#include "platform/ui/ToastView.h"

namespace tarnwick {
namespace {

    using platform::Json;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::CardHarness;
    using testing::CardRoad;
    using testing::ModesHarness;

    // Two codes for cards, one for net banking only, one with no mode; the fee on the customer.
    const std::string sessionData = R"("enable_discount_code":true,"is_tdr_on_customer":true,"amount":1000,)"
                                    R"("possible_tdr":{"creditcard":{"final_amount":1018,"tarnwick_charge":18}})";
    // The two card entries part their modes differently, one with a comma and one with a bar, and
    // both must be understood. A credit card is offered CARD10 and ALL; a debit card gets CARD10
    // alone, since ALL does not name debitcard.
    const std::string codes = R"([{"discount_code":"CARD10","payment_mode":"creditcard,debitcard"},)"
                              R"({"discount_code":"NET5","payment_mode":"netbanking"},)"
                              R"({"discount_code":"ALL","payment_mode":"upi|creditcard"},{"discount_code":"NONE"}])";

    class AppliedDiscountPanelTest : public ::testing::Test {
    protected:
        // Opens a screen for 1018, the amount with the fee on top. The codes reach the payment
        // after the screen is already open, so sortCoupanCode has to be run here to pick out those
        // of the road.
        std::shared_ptr<CardView> open(
            CardRoad road = CardRoad::credit, const std::string& codeList = codes, const std::string& data = sessionData)
        {
            auto card = harness.open(road, data, 1018);
            card->payment->discountCodeList = Json::parse(codeList)->array();
            card->sortCoupanCode();
            return card;
        }
        // A label with no text reads as an empty string, so the tests cannot tell the two apart.
        // The label is locked without a check: the caller must keep the card alive.
        static std::string text(const std::weak_ptr<platform::Label>& label) { return label.lock()->text().value_or(""); }
        static AppliedDiscountPanel& panel(const CardView& card) { return *card.viewofVoucher.lock(); }
        // A failed assertion here leaves this helper and not the test that called it, which goes
        // on with its next line.
        static void tap(const std::weak_ptr<platform::Button>& button) { ASSERT_TRUE(ControlDriver::tap(*button.lock())); }
        void expectCentredToast(const std::string& message, CardView& card)
        {
            const auto toast = ScreenDriver::currentToast();
            ASSERT_TRUE(toast);
            EXPECT_EQ(toast->message(), message);
            EXPECT_NEAR(toast->center().y, card.view()->bounds().midY(), 1);
            // Moves the virtual time past the toast's life, so that the next check in the same
            // test cannot read this toast by mistake.
            harness.base.time->advance(2.1);
            EXPECT_FALSE(ScreenDriver::currentToast());
        }

        CardHarness harness;
    };

    TEST_F(AppliedDiscountPanelTest, TheCodesOfTheModeAreOffered)
    {
        const auto card = open();
        ASSERT_EQ(card->coupanList.size(), 2U);
        EXPECT_EQ(card->coupanList[0]["discount_code"], Json("CARD10"));
        EXPECT_EQ(card->coupanList[1]["discount_code"], Json("ALL"));
        EXPECT_EQ(text(panel(*card).lblVoucherAvvailable), "2 discount code available");
        EXPECT_EQ(panel(*card).lblVoucherAvvailable.lock()->textColor(), Color::startColor);
        EXPECT_FALSE(panel(*card).isHidden());
        EXPECT_TRUE(panel(*card).viewOfAppliedVoucher.lock()->isHidden());
        EXPECT_EQ(text(open(CardRoad::debit, "[]")->viewofVoucher.lock()->lblVoucherAvvailable), "0 discount code available");
        // The EMI road offers no discount: its voucher area stays hidden after every layout pass.
        const auto emi = harness.open(CardRoad::emi, sessionData);
        ScreenDriver::layout(*emi);
        EXPECT_TRUE(panel(*emi).isHidden());
    }

    TEST_F(AppliedDiscountPanelTest, TheListRoadChecksTheCardNumberFirst)
    {
        const auto none = open(CardRoad::credit, "[]");
        // A complete, well-formed number, so that the empty list of codes is the one thing left to
        // stop the list from opening.
        ControlDriver::type(CardHarness::field(none->cardNumberTextField), "4111111111111111");
        tap(panel(*none).btnApplyVoucher);
        expectCentredToast(stringConstants::noCoupansAvailable, *none);
        EXPECT_EQ(harness.base.top(), none);

        const auto card = open();
        tap(panel(*card).btnApplyVoucher);
        expectCentredToast(stringConstants::cardNumberEmty, *card);
        EXPECT_TRUE(card->invalidEntries);
        EXPECT_EQ(CardHarness::errorLine(card->cardNumberTextLabel), Constants::EmptyCardNumer);

        // Lowered by hand because the empty number raised it. The wrong number that follows gives
        // a toast and an error line but must leave the flag down.
        card->invalidEntries = false;
        // Differs from the accepted number in its last digit alone: the Luhn sum of
        // 4111111111111111 is 30, a multiple of ten, and this one comes to 31.
        ControlDriver::type(CardHarness::field(card->cardNumberTextField), "4111111111111112");
        tap(panel(*card).btnApplyVoucher);
        expectCentredToast(stringConstants::cardNumberValidEmty, *card);
        EXPECT_FALSE(card->invalidEntries);
        EXPECT_EQ(CardHarness::errorLine(card->cardNumberTextLabel), Constants::InvalidCardNumber);
        EXPECT_EQ(card->cardNumberTextField.lock()->textColor(), Color::redColor);
        EXPECT_EQ(harness.base.top(), card);
    }

    TEST_F(AppliedDiscountPanelTest, TheListOfCodesGetsTheCardAndHandsTheCodeBack)
    {
        const auto card = open(CardRoad::debit);
        ControlDriver::type(CardHarness::field(card->cardNumberTextField), "4111111111111111");
        tap(panel(*card).btnApplyVoucher);
        const auto list = harness.base.topAs<DiscountListViewController>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->cardNumber, "4111111111111111");
        // Here bin_number carries the whole card number, encrypted, so it is decrypted before it
        // is compared. The single-code screen has a field of the same name that gets six plain
        // digits.
        EXPECT_EQ(CardHarness::decrypt(list->bin_number), "4111111111111111");
        EXPECT_EQ(list->paymentoption, "debitcardview");
        // A debit card opens the list with isCredit set and isDebit not; it is paymentoption and
        // paymentMode that say debit.
        EXPECT_TRUE(list->isCredit);
        EXPECT_FALSE(list->isDebit);
        EXPECT_TRUE(list->isDiscount);
        EXPECT_EQ(list->publicKey, CardHarness::keys().publicKeyBase64());
        EXPECT_EQ(list->accessKey, "AK-7");
        EXPECT_EQ(list->payableAmount, 1018);
        EXPECT_EQ(list->paymentMode, "debitcard");
        ASSERT_EQ(list->coupanList.size(), 1U);
        EXPECT_EQ(list->coupanList[0]["discount_code"], Json("CARD10"));
        EXPECT_EQ(list->delegate.get(), static_cast<DiscountListViewControllerDelegate*>(card.get()));

        // Stands in for the list screen reporting an accepted code. The amounts are shown as they
        // are sent, with nothing worked out: 932 and a fee of 11.799 do not add up to the 950 that
        // appears as the total.
        list->delegate->updateDiscountValues(*Json::parse(R"({"discount_code":"CARD10","offer_type":"Flat",)"
                                                           R"("discount_amount":50,"final_amount":950,)"
                                                           R"("tarnwick_charge":11.799,"discounted_amount":932})"));
        // The report comes in while the list is still on top. The pop then makes the card screen
        // appear again, and that appearance must not put the undiscounted amounts back.
        harness.base.checkout->popViewController(false);
        harness.base.time->runUntilIdle();
        // What the list wrote stays through the card screen's appearance.
        const auto& shown = panel(*card);
        EXPECT_TRUE(shown.viewOfApplyVoucher.lock()->isHidden());
        EXPECT_FALSE(shown.viewOfAppliedVoucher.lock()->isHidden());
        EXPECT_EQ(shown.lblAppliedVoucher.lock()->text(), "CARD10 applied (Flat)");
        EXPECT_EQ(text(shown.lblCoupanAppliedPrice), "-\u20B950.0");
        EXPECT_EQ(text(shown.lblTotalPayment), "\u20B9950.0");
        // Amounts are written with one decimal: 11.799 rounds to 11.8, and the whole number 50 is
        // shown as 50.0.
        EXPECT_EQ(text(shown.lblDiscountedConFee), "+\u20B911.8");
        EXPECT_EQ(text(shown.lblDiscountedAmount), "\u20B9932.0");
        EXPECT_FALSE(shown.lblConvenienceFeeTitle->isHidden());
        // With a code from the list applied, the amount panel turns to the bare 1000 of the
        // session and clears its fee line; the discounted total and its fee stand in the voucher
        // area.
        EXPECT_EQ(text(card->lblPayableAmount), "Transaction Amount");
        EXPECT_EQ(text(card->lblTotalAmount), "\u20B91000.0");
        EXPECT_EQ(text(card->lblConvenienceFee), "");
        EXPECT_EQ(card->discountCode, "CARD10");
        EXPECT_EQ(card->cardPaymentForm().at("discount_code"), "CARD10");
        EXPECT_EQ(TimeProgress::timeProgress().getTimerLabel(*card->view())->superview(), card->viewOfPayAmount.lock().get());

        // Amounts sent as texts read as 0; an entry without a code keeps the one applied.
        card->updateDiscountValues(*Json::parse(R"({"offer_type":"Other","discount_amount":"50"})"));
        EXPECT_EQ(text(shown.lblCoupanAppliedPrice), "-\u20B90.0");
        // The offer type goes with the code: without a code in the answer, Other does not replace
        // Flat either.
        EXPECT_EQ(shown.lblAppliedVoucher.lock()->text(), "CARD10 applied (Flat)");
        EXPECT_EQ(card->discountCode, "CARD10");
    }

    TEST_F(AppliedDiscountPanelTest, TheFeeAfterTheDiscountShowsOnlyWhenTheCustomerBearsTheFee)
    {
        const std::string merchantBears = R"("enable_discount_code":true,"is_tdr_on_customer":false,"amount":1000)";
        for (const bool feeOnCustomer : { true, false }) {
            const auto card = open(CardRoad::credit, codes, feeOnCustomer ? sessionData : merchantBears);
            card->updateDiscountValues(*Json::parse(R"({"discount_code":"CARD10","tarnwick_charge":18})"));
            const auto& shown = panel(*card);
            EXPECT_EQ(shown.lblConvenienceFeeTitle->isHidden(), !feeOnCustomer) << feeOnCustomer;
            EXPECT_EQ(shown.lblDiscountedConFee.lock()->isHidden(), !feeOnCustomer) << feeOnCustomer;
            // The fee is written to its label in both cases and just its visibility follows the
            // session, so checking the text alone would not show who bears the fee.
            EXPECT_EQ(text(shown.lblDiscountedConFee), "+\u20B918.0");
        }
    }

    TEST_F(AppliedDiscountPanelTest, EditingTheNumberOrClosingRemovesTheCodeAndRebuildsTheAmounts)
    {
        const auto card = open();
        const auto apply = [&card] {
            card->updateDiscountValues(*Json::parse(R"({"discount_code":"CARD10","offer_type":"Flat","final_amount":950})"));
            ASSERT_EQ(card->discountCode, "CARD10");
        };
        // The state a screen must come back to without a code: the entry area instead of the
        // applied one, and 1018 in both totals, which is 1000 plus the fee of 18.
        const auto expectRemoved = [&card] {
            EXPECT_EQ(card->discountCode, "");
            EXPECT_FALSE(panel(*card).viewOfApplyVoucher.lock()->isHidden());
            EXPECT_TRUE(panel(*card).viewOfAppliedVoucher.lock()->isHidden());
            EXPECT_EQ(text(panel(*card).lblTotalPayment), "\u20B91018.0");
            EXPECT_EQ(text(card->lblPayableAmount), "Payable Amount");
            EXPECT_EQ(text(card->lblTotalAmount), "\u20B91018.0");
            EXPECT_EQ(text(card->lblConvenienceFee), "\u20B918.0(Convenience fee)");
        };
        apply();
        tap(panel(*card).btnClosedCoupan);
        expectRemoved();
        // Applied a second time, because closing has already removed the first code and the edit
        // needs one to remove.
        apply();
        // Any change to the number removes it first.
        ControlDriver::type(CardHarness::field(card->cardNumberTextField), "4");
        expectRemoved();
    }

    TEST_F(AppliedDiscountPanelTest, TheSingleCodeScreenGetsTheBinAndReportsBack)
    {
        // On the EMI road, with no codes offered, the single-code screen still opens, as a credit card.
        const auto card = open(CardRoad::emi, "[]");
        card->btndiscountClick(nullptr);
        EXPECT_EQ(testing::ModesHarness::toastText(), Constants::EmptyCardNumer);
        EXPECT_TRUE(card->invalidEntries);
        CardHarness::field(card->cardNumberTextField).setText("4111 1111 1111 1112");
        card->btndiscountClick(nullptr);
        EXPECT_EQ(testing::ModesHarness::toastText(), Constants::InvalidCardNumber);
        EXPECT_EQ(CardHarness::errorLine(card->cardNumberTextLabel), Constants::InvalidCardNumber);

        CardHarness::field(card->cardNumberTextField).setText("4111 1111 1111 1111");
        // The arguments are the amount, the code, the fee and the description, in that order.
        // Given before the screen opens, they must be handed to it as the discount already
        // applied.
        card->updateDiscountValue("900.0", "TYPED", "9.0", "Ten off");
        card->btndiscountClick(nullptr);
        // This screen is presented over the card and not pushed, so it is found through the card
        // and not at the top of the stack like the list of codes.
        const auto single = std::dynamic_pointer_cast<DiscountViewController>(card->presentedViewController());
        ASSERT_TRUE(single);
        EXPECT_EQ(single->modalPresentationStyle(), platform::ModalPresentationStyle::overFullScreen);
        EXPECT_EQ(single->modalTransitionStyle(), platform::ModalTransitionStyle::crossDissolve);
        // The first six digits, counted without the blanks: the first six characters of the text
        // would give 4111 1 instead.
        EXPECT_EQ(single->bin_number, "411111");
        EXPECT_EQ(single->paymentoption, "creditcardview");
        EXPECT_EQ(single->discountCode, "TYPED");
        EXPECT_EQ(single->tdrCharge, "9.0");
        EXPECT_EQ(single->discountDescript, "Ten off");
        EXPECT_EQ(single->discountedAmountAfterDiscount, "900.0");
        EXPECT_EQ(single->accessKey, "AK-7");
        EXPECT_EQ(single->delegate.get(), static_cast<DiscountViewControllerDelegate*>(card.get()));
    }

    TEST_F(AppliedDiscountPanelTest, TheSingleCodeScreensResultShowsInTheAmountPanel)
    {
        const auto card = open();
        card->updateDiscountValue("900.0", "TYPED", "9.0", "Ten off");
        // The fee is shown as it was given, without a rupee sign and with a blank before the
        // bracket. The fee taken from the session has the sign and no blank, as the check after
        // the removal shows.
        EXPECT_EQ(text(card->lblConvenienceFee), "9.0 (Convenience fee)");
        EXPECT_EQ(text(card->lblTotalAmount), "\u20B9900.0");
        // The amount to pay below the voucher area says the same.
        EXPECT_EQ(text(panel(*card).lblTotalPayment), "\u20B9900.0");
        EXPECT_EQ(card->discountCode, "TYPED");
        // A code from this screen changes the amounts but does not open the applied-code area,
        // which shows codes from the list.
        EXPECT_TRUE(panel(*card).viewOfAppliedVoucher.lock()->isHidden());
        EXPECT_EQ(card->cardPaymentForm().at("discount_code"), "TYPED");

        // Removed there: no code is sent, and the panel shows the undiscounted amounts again.
        card->updateDiscountValue("", "", "", "");
        EXPECT_EQ(card->discountCode, "");
        EXPECT_EQ(card->tdrCharge, "");
        EXPECT_EQ(text(card->lblTotalAmount), "\u20B91018.0");
        EXPECT_EQ(text(panel(*card).lblTotalPayment), "\u20B91018.0");
        EXPECT_EQ(text(card->lblConvenienceFee), "\u20B918.0(Convenience fee)");
        EXPECT_EQ(card->cardPaymentForm().at("discount_code"), "");
    }

    // Both roads through the real discount screens, with the gateway's replies faked.
    TEST_F(AppliedDiscountPanelTest, ACodeAcceptedByTheGatewayReachesTheCardForm)
    {
        const auto card = open();
        ControlDriver::type(CardHarness::field(card->cardNumberTextField), "4111111111111111");
        tap(panel(*card).btnApplyVoucher);
        const auto list = harness.base.topAs<DiscountListViewController>();
        ASSERT_TRUE(list);
        ControlDriver::layout(*list->view());
        ControlDriver::type(*list->txtVoucherCode.lock(), "FLAT50");
        tap(list->btnApplyVoucher);
        harness.base.time->runUntilIdle();
        // The reply names its amounts by creditcardview, the form paymentoption uses, where the
        // session says creditcard.
        ASSERT_TRUE(harness.base.network.http().answer(platform::HttpResponse::answer(200,
            R"({"status":true,"msg":"Code applied","possible_tdr":{"creditcardview":{"discount_code":"FLAT50",)"
            R"("offer_type":"flat","discount_amount":50,"final_amount":968,"tarnwick_charge":18,"discounted_amount":950}}})"),
            "/webservice/applyDiscountCode"));
        harness.base.time->runUntilIdle();
        const auto alert = std::dynamic_pointer_cast<CustomAlertViewController>(list->presentedViewController());
        ASSERT_TRUE(alert);
        alert->btnOkayAction(nullptr);
        harness.base.time->runUntilIdle();
        EXPECT_EQ(harness.base.top(), card);
        EXPECT_EQ(card->discountCode, "FLAT50");
        EXPECT_EQ(text(panel(*card).lblTotalPayment), "\u20B9968.0");
        EXPECT_EQ(card->cardPaymentForm().at("discount_code"), "FLAT50");

        // Takes FLAT50 off first, so that the code found at the end can only have come from the
        // single-code screen.
        tap(panel(*card).btnClosedCoupan);
        tap(panel(*card).btnDiscount);
        const auto dialog = std::dynamic_pointer_cast<DiscountViewController>(card->presentedViewController());
        ASSERT_TRUE(dialog);
        ControlDriver::layout(*dialog->view());
        ControlDriver::type(*dialog->txtPromocode.lock(), "CARD10");
        tap(dialog->btnApplyButton);
        harness.base.time->runUntilIdle();
        ASSERT_TRUE(harness.base.network.http().answer(platform::HttpResponse::answer(200,
            R"({"status":true,"discount_desc":"Ten off","possible_tdr":{"creditcardview":{"final_amount":918,"tarnwick_charge":18}}})"),
            "/webservice/applyDiscountCode"));
        harness.base.time->runUntilIdle();
        EXPECT_EQ(card->discountCode, "CARD10");
        // The single-code screen passes amounts on as texts, so the 918 of the reply is shown
        // without a decimal, where the list's 968 became 968.0.
        EXPECT_EQ(text(card->lblTotalAmount), "\u20B9918");
        EXPECT_EQ(text(panel(*card).lblTotalPayment), "\u20B9918");
        EXPECT_EQ(card->cardPaymentForm().at("discount_code"), "CARD10");
    }

} // namespace
} // namespace tarnwick
