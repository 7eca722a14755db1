/*
 * Drives the card entry screen through its controls and checks which error lines it shows, which
 * form it builds and when Pay opens the bank page. A test opens the screen for a road through the
 * harness, fills it in, then either calls validateEntries and cardPaymentForm itself or taps Pay
 * and looks at the top of the stack. The card values in a form are encrypted with the harness's
 * key pair, so tests decrypt them before comparing. What a tap on Pay starts runs on virtual time,
 * which has to be run before the outcome is read.
 */
#include "CardTestSupport.h"
#include "checkout/host/Color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CheckBox.h"
#include "platform/testing/AccessibilityEvents.h"
#include "checkout/session/WebPaymentViewController.h"
#include "platform/ui/TableView.h"

namespace tarnwick {
namespace {

    using platform::testing::ControlDriver;
    using testing::CardHarness;
    using testing::CardRoad;

    // googletest builds a new fixture for each test, so the stack and the fake network start
    // afresh and going offline in one test does not reach the next. The key pair is static and
    // shared.
    class CardPaymentFormTest : public ::testing::Test {
    protected:
        // The card form the bank page got after a tap on Pay; nothing when no bank page opened.
        std::optional<BankPage::Params> pay(CardView& card)
        {
            ControlDriver::tap(*card.payButton.lock());
            // The top screen is read after the pending work has run; read earlier, it could still
            // be the card form.
            harness.base.time->runUntilIdle();
            const auto bankPage = harness.base.topAs<WebPaymentViewController>();
            if (!bankPage)
                return std::nullopt;
            return bankPage->data();
        }
        static std::map<std::string, std::string> clear(const BankPage::Params& form)
        {
            std::map<std::string, std::string> values;
            for (const char* key : { "card_num", "name_on_card", "exp_date", "cvv" })
                values[key] = CardHarness::decrypt(form.at(key));
            return values;
        }

        CardHarness harness;
    };

    TEST_F(CardPaymentFormTest, ErrorLinesShowOneAtATimeInTheFieldsOrder)
    {
        const auto card = harness.open(CardRoad::debit);
        // A member left out stays nullopt, which is what errorLine gives for a hidden label, so
        // each step also checks that the lines it does not name are hidden.
        struct Expected {
            std::optional<std::string> number = {};
            std::optional<std::string> name = {};
            std::optional<std::string> month = {};
            std::optional<std::string> year = {};
            std::optional<std::string> cvv = {};
        };
        // validateEntries returns true when an entry is wrong, and invalidEntries keeps the same
        // answer.
        const auto check = [&card](const Expected& expected, const char* step) {
            EXPECT_TRUE(card->validateEntries()) << step;
            EXPECT_TRUE(card->invalidEntries) << step;
            EXPECT_EQ(CardHarness::errorLine(card->cardNumberTextLabel), expected.number) << step;
            EXPECT_EQ(CardHarness::errorLine(card->nameErrorLabel), expected.name) << step;
            EXPECT_EQ(CardHarness::errorLine(card->expiryDateErrorLabel), expected.month) << step;
            EXPECT_EQ(CardHarness::errorLine(card->lblYearError), expected.year) << step;
            EXPECT_EQ(CardHarness::errorLine(card->cvvErrorLabel), expected.cvv) << step;
        };
        auto& number = CardHarness::field(card->cardNumberTextField);
        check({ .number = Constants::EmptyCardNumer }, "empty form");
        ControlDriver::type(number, "4111111111111112");
        check({ .number = Constants::InvalidCardNumber }, "wrong check digit");
        EXPECT_EQ(number.textColor(), Color::redColor);
        // setText replaces the text, whereas type adds to it: further down "12" and then "3" make
        // the CVV "123".
        number.setText("12345678");
        check({ .number = Constants::InvalidCardNumber }, "eight digits");
        // A number that passes the check digit is accepted without a known brand, so the check
        // moves on to the name and the red text turns black again.
        number.setText("123456782");
        check({ .name = Constants::EmptyCardHolderName }, "nine digits, no brand");
        EXPECT_EQ(number.textColor(), platform::Color::black());
        // A single blank is enough for the name check, which looks for text and does not trim it.
        ControlDriver::type(CardHarness::field(card->nameOnCardField), " ");
        // Month and year are checked as a pair, so here two lines show at once.
        check({ .month = Constants::EmptyExpiryDate, .year = Constants::EmptyExpiryYear }, "no expiry");
        ControlDriver::type(CardHarness::field(card->expiryDateTextField), "Mar");
        // A month still being edited is skipped, so focus is given up to have "Mar" really
        // checked.
        card->expiryDateTextField.lock()->resignFirstResponder();
        check({ .year = Constants::EmptyExpiryYear }, "no year");
        CardHarness::field(std::weak_ptr<platform::TextField>(card->txtYEar.lock())).setText("2030");
        // The month has to be a text the form recognises: "March" is refused although it is not
        // empty, while "Mar" and "Mar (3)" pass.
        card->expiryDateTextField.lock()->setText("March");
        check({ .month = Constants::EmptyExpiryDate }, "a month field that names no month");
        card->expiryDateTextField.lock()->setText("Mar (3)");
        check({ .cvv = Constants::EmptyCVV }, "no CVV");
        ControlDriver::type(CardHarness::field(card->cardCVVTextField), "12");
        check({ .cvv = Constants::inValidmptyCVV }, "two-character CVV");
        ControlDriver::type(CardHarness::field(card->cardCVVTextField), "3");
        EXPECT_FALSE(card->validateEntries());
        EXPECT_FALSE(card->invalidEntries);
        // While the month is being edited its check waits; with the no-CVV box ticked there is none.
        card->expiryDateTextField.lock()->setText("");
        card->expiryDateTextField.lock()->becomeFirstResponder();
        EXPECT_FALSE(card->validateEntries());
        card->expiryDateTextField.lock()->resignFirstResponder();
        // By the last check the month and the CVV are both empty and the month has lost focus, so
        // it is the ticked box that lets the form pass.
        ControlDriver::tap(*card->cvvCheckBox.lock());
        card->cardCVVTextField.lock()->setText("");
        EXPECT_FALSE(card->validateEntries());
    }

    TEST_F(CardPaymentFormTest, EveryErrorLinePayShowsIsAnnouncedToAScreenReader)
    {
        const auto card = harness.open(CardRoad::debit);
        platform::testing::AccessibilityEvents events;
        EXPECT_FALSE(pay(*card));
        EXPECT_EQ(events.alerts(), std::vector<std::string> { Constants::EmptyCardNumer });
        CardHarness::fillIn(*card, "4111111111111111", "Asha Verma", 2, 3, "");
        // Drops the alert for the empty number and anything announced during filling in, so the
        // next comparison sees just what this Pay announces.
        events.clear();
        EXPECT_FALSE(pay(*card));
        EXPECT_EQ(events.alerts(), std::vector<std::string> { Constants::EmptyCVV });
        events.clear();
        // The CVV line already shows this text, so the announcement must not depend on the text
        // changing.
        EXPECT_FALSE(pay(*card));
        EXPECT_EQ(events.alerts(), std::vector<std::string> { Constants::EmptyCVV }) << "each Pay says it again";
    }

    TEST_F(CardPaymentFormTest, EachRoadSendsTwelveValuesWithTheCardEncrypted)
    {
        // The no-CVV box is tried on the debit road, once left alone and once ticked, so both
        // expiry and CVV outcomes are covered.
        const struct {
            CardRoad road;
            bool noCvv;
            bool save;
            const char* option;
        } roads[] = {
            { CardRoad::debit, false, true, "debitcardview" },
            { CardRoad::debit, true, false, "debitcardview" },
            { CardRoad::credit, false, false, "creditcardview" },
            { CardRoad::emi, false, false, "emiview" },
        };
        for (const auto& r : roads) {
            const auto card = harness.open(r.road, R"("enable_save_card":true)");
            // Row 2 is March and row 3 is 2030, as the years start at 2027. The blanks around the
            // name must survive into the encrypted value.
            CardHarness::fillIn(*card, "4111111111111111", " Asha Verma ", 2, 3, "123");
            if (r.noCvv)
                ControlDriver::tap(*card->cvvCheckBox.lock());
            if (r.save)
                ControlDriver::tap(*card->saveCardBox.lock());
            EXPECT_FALSE(card->validateEntries()) << r.option;
            const auto form = card->cardPaymentForm();
            // The eight plain values and four encrypted ones checked below add up to twelve, so an
            // extra value fails here. ASSERT stops the test before at() can throw on a short form.
            ASSERT_EQ(form.size(), 12U);
            EXPECT_EQ(form.at("access_key"), "AK-7");
            // The harness sets isCredit on the EMI road too, so EMI has to take precedence over
            // credit when the option is chosen.
            EXPECT_EQ(form.at("paymentoption"), r.option);
            EXPECT_EQ(form.at("checkboxdebit"), r.noCvv ? "on" : "off");
            EXPECT_EQ(form.at("cardType"), "visa");
            EXPECT_EQ(form.at("selected_coupon"), "[3, 7]");
            EXPECT_EQ(form.at("checkboxcarddetail"), r.save ? "1" : "");
            EXPECT_EQ(form.at("emi_dict"), r.road == CardRoad::emi ? CardHarness::planText : "");
            EXPECT_EQ(form.at("discount_code"), "");
            const auto values = clear(form);
            EXPECT_EQ(values.at("card_num"), "4111111111111111");
            EXPECT_EQ(values.at("name_on_card"), " Asha Verma ");
            // With the box ticked, the typed 03/2030 and 123 are replaced by the default expiry
            // and "0".
            EXPECT_EQ(values.at("exp_date"), r.noCvv ? Constants::DefaultCardExpiry : "03/2030");
            EXPECT_EQ(values.at("cvv"), r.noCvv ? "0" : "123");
        }
        // The loop compares with the constant itself and would follow a change to it, so its text
        // is pinned here.
        EXPECT_EQ(Constants::DefaultCardExpiry, "01/2097");
    }

    // The bank page gets the form as Pay built it.
    TEST_F(CardPaymentFormTest, APastedNumberIsSentAsDigitsWithItsBrand)
    {
        const auto card = harness.open(CardRoad::credit);
        CardHarness::fillIn(*card, "", "Asha", 0, 0, "1234");
        ASSERT_TRUE(ControlDriver::paste(CardHarness::field(card->cardNumberTextField), "5555-5555-5555-4444"));
        // Pasting leaves the brand unset; it is worked out by the time Pay sends the form, which
        // then says "mastercard".
        EXPECT_EQ(card->selectedcardType, "");
        const auto sent = pay(*card);
        ASSERT_TRUE(sent);
        EXPECT_EQ(CardHarness::decrypt(sent->at("card_num")), "5555555555554444");
        EXPECT_EQ(sent->at("cardType"), "mastercard");
        EXPECT_EQ(CardHarness::decrypt(sent->at("exp_date")), "01/2027");
        EXPECT_EQ(CardHarness::decrypt(sent->at("cvv")), "1234");
        EXPECT_EQ(CardHarness::decrypt(sent->at("name_on_card")), "Asha");
        EXPECT_EQ(sent->at("paymentoption"), "creditcardview");
    }

    TEST_F(CardPaymentFormTest, PayChecksAMonthStillBeingEdited)
    {
        const auto card = harness.open(CardRoad::credit);
        // Month row -1 leaves the month unchosen, while year row 0 chooses 2027.
        CardHarness::fillIn(*card, "4111111111111111", "Asha", -1, 0, "123");
        // validateEntries on its own skips a month that has focus; Pay must still refuse it.
        card->expiryDateTextField.lock()->becomeFirstResponder();
        EXPECT_FALSE(pay(*card));
        EXPECT_EQ(CardHarness::errorLine(card->expiryDateErrorLabel), Constants::EmptyExpiryDate);
    }

    TEST_F(CardPaymentFormTest, WithoutAKeyTheCardValuesAreEmpty)
    {
        const auto card = harness.open(CardRoad::credit);
        // Without a key the four entries stay in the form but are empty, so the card values are
        // never sent in clear.
        card->publicKey.reset();
        CardHarness::fillIn(*card, "4111111111111111", "Asha", 0, 0, "123");
        const auto form = card->cardPaymentForm();
        for (const char* key : { "card_num", "name_on_card", "exp_date", "cvv" })
            EXPECT_EQ(form.at(key), "") << key;
    }

    TEST_F(CardPaymentFormTest, PayOfflineOnlyToastsAndPayOpensOneBankPage)
    {
        const auto card = harness.open(CardRoad::credit);
        // Puts up the empty-number line on purpose. It is still there after the offline Pay
        // although the number is now filled in, which shows that Pay stopped before validating.
        card->validateEntries();
        CardHarness::fillIn(*card, "4111111111111111", "Asha", 0, 0, "123");
        harness.base.network.setReachable(false);
        ControlDriver::tap(*card->payButton.lock());
        harness.base.time->runUntilIdle();
        EXPECT_EQ(testing::ModesHarness::toastText(), stringConstants::noInternetToastMessage);
        EXPECT_EQ(CardHarness::errorLine(card->cardNumberTextLabel), Constants::EmptyCardNumer);
        EXPECT_EQ(harness.base.top(), card);

        harness.base.network.setReachable(true);
        // Two taps come before virtual time runs, so the second arrives while the first is still
        // under way. Three screens on the stack, with the card second, mean one bank page was
        // pushed.
        ControlDriver::tap(*card->payButton.lock());
        ControlDriver::tap(*card->payButton.lock());
        harness.base.time->runUntilIdle();
        ASSERT_NE(harness.base.topAs<WebPaymentViewController>(), nullptr);
        EXPECT_EQ(harness.base.checkout->viewControllers().size(), 3U);
        EXPECT_EQ(harness.base.checkout->viewControllers()[1], card);
    }

} // namespace
} // namespace tarnwick
