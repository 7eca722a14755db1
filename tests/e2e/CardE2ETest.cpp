/*
 * Drives card payments end to end against the sandbox gateway: a test opens the checkout, picks a
 * mode in the chooser, fills in the card screen, then checks what the host heard and often what
 * the gateway received. The openers return null as soon as a step fails, so a test asserts on the
 * screen before handing it to pay. After that, closingResult waits for the host's answer and for
 * the checkout to close. Host and gateway live for the whole test, so a test that finishes several
 * checkouts clears the host's results in between.
 */
#include "BankRoad.h"
#include "SandboxCheckoutTest.h"
#include "TestCards.h"
#include "checkout/card/CardValidator.h"
#include "checkout/card/CardView.h"
#include "checkout/card/AppliedDiscountPanel.h"
#include "checkout/card/EMIPlanViewController.h"
#include "checkout/discount/DiscountListViewController.h"
#include "checkout/host/Constants.h"
#include "checkout/kit/CheckBox.h"
#include "checkout/kit/CustomAlertViewController.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/session/TimeProgress.h"
#include "checkout/session/WebPaymentViewController.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::Json;
    using platform::testing::ControlDriver;
    using sandbox::TestCards;
    using S = StaticDataModel;

    // The lookup is dereferenced unchecked, so TestCards must hold a number for the brand and
    // outcome asked for.
    std::string card(const std::string& brand, TestCards::Outcome outcome) { return *TestCards::number(brand, outcome); }

    // Card payments through the real card entry screen, typed into its fields as a customer types.
    class CardE2ETest : public SandboxCheckoutTest {
    protected:
        CardE2ETest()
            : SandboxCheckoutTest("e2e-card-salt-27")
        {
        }

        std::shared_ptr<CardView> openCardEntry(const std::string& modeName)
        {
            // The conditions run left to right and stop at the first failure: no mode is tapped
            // without a chooser, and no card screen is awaited unless the tap succeeded.
            if (!openChooser() || !tapMode(modeName) || !waitFor([this] { return top<CardView>() != nullptr; }))
                return nullptr;
            return top<CardView>();
        }
        // The EMI road: the first EMI bank, its first plan, then card entry.
        std::shared_ptr<CardView> openEMICardEntry()
        {
            if (!openChooser() || !tapMode(Constants::EmaiOption) || !waitFor([this] { return top<ListOptionsView>() != nullptr; }))
                return nullptr;
            const auto banks = top<ListOptionsView>();
            // The bank screen can be on top before its list has come, so the tap waits for
            // emiAllBankList. The bank is found by its label, not its position, and HBCC is the
            // code the first test then expects in the posted plan.
            if (!waitFor([&] { return banks->emiAllBankList.has_value(); }) || !tapItem(*banks->collectionMenu.lock(), "Harbour Bank Credit Card"))
                return nullptr;
            if (!waitFor([this] { return top<EMIPlanViewController>() != nullptr; }))
                return nullptr;
            const auto plans = top<EMIPlanViewController>();
            // Laid out before the table and the button are driven; both are held weakly and
            // dereferenced without a check, so they must exist by then.
            platform::testing::ControlDriver::layout(*plans->view());
            ControlDriver::selectRow(*plans->tblPlan.lock(), IndexPath::forRow(0));
            ControlDriver::tap(*plans->btnNext.lock());
            if (!waitFor([this] { return top<CardView>() != nullptr; }))
                return nullptr;
            return top<CardView>();
        }
        // Types the card (the number only when another is there: a change would drop a discount),
        // chooses next year's March, and pays.
        static void pay(CardView& entry, const std::string& number, bool withoutCvv = false)
        {
            ControlDriver::layout(*entry.view());
            auto& numberField = *entry.cardNumberTextField.lock();
            // The field's text goes through formattedCardNumber before it is compared with the
            // bare digits. An equal number leaves the field untouched, which the discount test
            // relies on; a different one is cleared and typed anew, as when a card is corrected.
            if (CardValidator::formattedCardNumber(numberField.text()) != number) {
                numberField.setText("");
                ControlDriver::type(numberField, number);
            }
            ControlDriver::type(*entry.nameOnCardField.lock(), "Asha Verma");
            // With the box ticked, the expiry date and the CVV are left alone; otherwise all three
            // must be filled in before paying.
            if (withoutCvv) {
                ControlDriver::tap(*entry.cvvCheckBox.lock());
            } else {
                ControlDriver::tap(*entry.monthListButton.lock());
                // Rows count from 0, so row 2 is the third month, and row 1 of the year list is
                // the year after its first entry.
                ControlDriver::selectRow(*entry.tblMonthList.lock(), IndexPath::forRow(2));
                ControlDriver::tap(*entry.yearListButton.lock());
                ControlDriver::selectRow(*entry.tblYear.lock(), IndexPath::forRow(1));
                ControlDriver::type(*entry.cardCVVTextField.lock(), "123");
            }
            ControlDriver::tap(*entry.payButton.lock());
        }
        // The one result the host heard, once the checkout has closed.
        std::optional<Json> closingResult()
        {
            const auto outcome = result();
            // Waiting for the close gives a second result time to arrive before the count below.
            if (outcome)
                waitFor([this] { return hostScreen->presentedViewController() == nullptr; });
            // An EXPECT, because ASSERT macros cannot be used in a function that returns a value.
            // The count covers everything since the results were last cleared, and with no result
            // at all it fails here as well as in the caller's assertion.
            EXPECT_EQ(host->results.size(), 1U);
            return outcome;
        }
    };

    TEST_F(CardE2ETest, DebitCreditAndEMICardsAreApproved)
    {
        const struct {
            std::string road;
            std::string number;
            bool withoutCvv;
            std::string option;
        } roads[] = {
            { Constants::DebitCardOption, card("rupay", TestCards::Outcome::approve), true, "debitcardview" },
            { Constants::CreditCardOption, card("visa", TestCards::Outcome::approve), false, "creditcardview" },
            { Constants::EmaiOption, card("mastercard", TestCards::Outcome::approve), false, "emiview" },
        };
        for (const auto& r : roads) {
            // Without this, result() would return the first road's answer again and the count in
            // closingResult would reach 2 on the second road.
            host->results.clear();
            const auto entry = r.road == Constants::EmaiOption ? openEMICardEntry() : openCardEntry(r.road);
            ASSERT_TRUE(entry) << r.road;
            pay(*entry, r.number, r.withoutCvv);
            const auto outcome = closingResult();
            ASSERT_TRUE(outcome) << r.road;
            EXPECT_EQ((*outcome)["result"], Json(S::TXN_SUCCESS_CODE)) << r.road;
            EXPECT_EQ((*outcome)["payment_response"]["mode"], Json(r.option));
            // submitted() searches from the newest request backwards, so in this loop it finds the
            // current road's form and not an earlier one.
            const auto form = submitted();
            ASSERT_TRUE(form);
            EXPECT_EQ(form->field("checkboxdebit"), r.withoutCvv ? "on" : "off");
            // The card number is posted encrypted and in base64. Decrypting it with the gateway's
            // key pair must give back exactly the digits typed, without any formatting of the
            // field.
            EXPECT_EQ(gateway->keyPair().decryptBase64(form->field("card_num")), r.number);
            if (r.road == Constants::EmaiOption) {
                // An emi_dict that does not parse becomes an empty Json, so the expectation fails
                // instead of an empty optional being dereferenced.
                EXPECT_EQ(Json::parse(form->field("emi_dict")).value_or(Json())["bank_code"], Json("HBCC"));
            }
        }
    }

    TEST_F(CardE2ETest, ADeclinedCardAndACardTheBankAsksAbout)
    {
        const auto entry = openCardEntry(Constants::CreditCardOption);
        ASSERT_TRUE(entry);
        pay(*entry, card("jcb", TestCards::Outcome::decline));
        const auto declined = closingResult();
        ASSERT_TRUE(declined);
        EXPECT_EQ((*declined)["result"], Json(S::TXN_FAILED_CODE));

        host->results.clear();
        // The bank's decision is set before the card is submitted, so it is in place by the time
        // the payment reaches the bank's page.
        gateway->bankRoad().decideAtOnce(sandbox::BankRoad::Decision::approve);
        const auto second = openCardEntry(Constants::CreditCardOption);
        ASSERT_TRUE(second);
        pay(*second, card("amex", TestCards::Outcome::bankPage));
        const auto approved = closingResult();
        ASSERT_TRUE(approved);
        EXPECT_EQ((*approved)["result"], Json(S::TXN_SUCCESS_CODE));
    }

    TEST_F(CardE2ETest, ACardToCorrectComesBackToCardEntryWithTheCheckoutOpen)
    {
        const auto entry = openCardEntry(Constants::DebitCardOption);
        ASSERT_TRUE(entry);
        pay(*entry, card("maestro", TestCards::Outcome::cardValidation));
        // This wait must come first: card entry is still on top just after the tap on pay, so the
        // next wait alone could succeed before the payment had even left the screen.
        ASSERT_TRUE(waitFor([this] { return top<WebPaymentViewController>() != nullptr; }));
        // Compared by pointer: the customer must return to the same card screen, not to a new one.
        ASSERT_TRUE(waitFor([&] { return top<CardView>() == entry; }));
        EXPECT_EQ(hostScreen->presentedViewController(), checkout);
        EXPECT_TRUE(host->results.empty());
        const auto countdown = TimeProgress::timeProgress().getTimerLabel(*entry->view());
        ASSERT_TRUE(countdown);
        EXPECT_EQ(countdown->superview(), entry->viewOfPayAmount.lock().get());
        const auto shown = countdown->text();
        // The text noted above must change within 10 seconds, which shows that the countdown still
        // runs after the return and is not merely displayed.
        EXPECT_TRUE(waitFor([&] { return countdown->text() != shown; }, 10));

        // The customer corrects the card and pays.
        pay(*entry, card("maestro", TestCards::Outcome::approve));
        // The results were not cleared after the first attempt, so the count of one also proves
        // that the attempt sent back for correction never reached the host.
        const auto outcome = closingResult();
        ASSERT_TRUE(outcome);
        EXPECT_EQ((*outcome)["result"], Json(S::TXN_SUCCESS_CODE));
    }

    TEST_F(CardE2ETest, ADiscountCodeFromTheListIsPaidWith)
    {
        const auto entry = openCardEntry(Constants::CreditCardOption);
        ASSERT_TRUE(entry);
        // The number goes in before the discount list opens, because changing it later would drop
        // the code.
        ControlDriver::type(*entry->cardNumberTextField.lock(), card("visa", TestCards::Outcome::approve));
        ControlDriver::layout(*entry->view());
        ControlDriver::tap(*entry->viewofVoucher.lock()->btnApplyVoucher.lock());
        ASSERT_TRUE(waitFor([this] { return top<DiscountListViewController>() != nullptr; }));
        const auto list = top<DiscountListViewController>();
        ControlDriver::layout(*list->view());
        ControlDriver::type(*list->txtVoucherCode.lock(), "BOOKS10");
        ControlDriver::tap(*list->btnApplyVoucher.lock());
        ASSERT_TRUE(waitFor([&] { return list->presentedViewController() != nullptr; }));
        const auto alert = std::dynamic_pointer_cast<CustomAlertViewController>(list->presentedViewController());
        ASSERT_TRUE(alert);
        // The handler is called directly with no sender, in place of a tap on the alert's button.
        alert->btnOkayAction(nullptr);
        ASSERT_TRUE(waitFor([&] { return top<CardView>() == entry; }));
        EXPECT_EQ(entry->discountCode, "BOOKS10");
        // The same number as typed above, so pay skips the number field and the discount survives
        // until the form is posted.
        pay(*entry, card("visa", TestCards::Outcome::approve));
        const auto outcome = closingResult();
        ASSERT_TRUE(outcome);
        EXPECT_EQ((*outcome)["result"], Json(S::TXN_SUCCESS_CODE));
        EXPECT_EQ(submitted()->field("discount_code"), "BOOKS10");
    }

    // The gateway takes only a plan it offered.
    TEST_F(CardE2ETest, AnEMIPlanTheGatewayDidNotOfferIsRefused)
    {
        const auto entry = openEMICardEntry();
        ASSERT_TRUE(entry);
        // Replaces the plan chosen on screen just before paying. The bank code stays HBCC, but
        // three instalments of 1.00 make only 3.00, so the terms are not those of the offered
        // plan.
        entry->emiBankObjString = R"({"description":"3 months EMI","rate_of_interest":"1.00","emi_amount":"1.00","emi_tenure":"3","bank_code":"HBCC"})";
        pay(*entry, card("visa", TestCards::Outcome::approve));
        const auto outcome = closingResult();
        ASSERT_TRUE(outcome);
        // The refusal still arrives as the one ordinary result, with the checkout closed.
        EXPECT_EQ((*outcome)["payment_response"]["error_status"], Json("error"));
    }

} // namespace
} // namespace tarnwick
