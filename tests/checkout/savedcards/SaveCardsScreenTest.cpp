/*
 * Exercises the saved-cards screen apart from discount codes: its layout by number of cards, the
 * rows and the chosen card, the CVV field with its no-CVV box, the checks before paying, the form
 * handed to the bank page, and cancelling. Most tests call open() with JSON for the cards, act
 * through the drivers as a customer would, and read the screen's fields and views back. The chosen
 * row decides which id and brand are sent, and choosing another one resets the CVV state. Pay
 * opens the bank page only once its checks pass, and bankForm() then gives access to what would be
 * posted. Accessibility is checked beside the visual state, since both must change together.
 */
#include "../AccessibleSeen.h"
#include "SavedCardsTestSupport.h"
#include "checkout/host/Color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toolbar.h"

#include <algorithm>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::ModesHarness;
    using testing::SavedCardsTest;

    class SaveCardsScreenTest : public SavedCardsTest {
    protected:
        // Types the CVV through the field's own key handling, then taps Pay.
        void pay(const std::string& cvv)
        {
            // An empty CVV means leaving the field alone. Even typing an empty text can begin an
            // edit, and that forgets the CVV committed before.
            if (!cvv.empty())
                ControlDriver::type(cvvField(), cvv);
            ASSERT_TRUE(ControlDriver::tap(*screen->btnPay.lock()));
            harness.time->runUntilIdle();
        }
    };

    TEST_F(SaveCardsScreenTest, StartsWithTheFirstCardSelectedAndSizesFollowTheCount)
    {
        // The table grows by 68 for each card, so three cards give 204, while the panel for the
        // chosen card stays at 110 with a gap of 10. With no cards all three sizes are 0.
        const struct {
            std::string cards;
            double table, panel, below;
        } cases[] = {
            { "[]", 0, 0, 0 },
            { R"([{"saved_card_id":9001,"saved_card_number":"4111 XXXX XXXX 1111","card_type":"visa"}])", 68, 110, 10 },
            { threeCards, 204, 110, 10 },
        };
        for (const auto& c : cases) {
            open(c.cards);
            const bool none = c.table == 0;
            EXPECT_EQ(screen->heightOfTbl.lock()->constant(), c.table);
            EXPECT_EQ(screen->heightOfSelectedCardView->constant(), c.panel);
            EXPECT_EQ(screen->bottomOfCardView->constant(), c.below);
            EXPECT_EQ(table().frame().height(), c.table);
            EXPECT_EQ(screen->lblNoCardsAvailable->isHidden(), !none);
            EXPECT_EQ(screen->lblNoCardsAvailable->text(), "Saved cards are not available");
            EXPECT_EQ(table().isHidden(), none);
            EXPECT_EQ(screen->viewOfbg.lock()->isHidden(), none);
            EXPECT_EQ(screen->viewofVoucher.lock()->isHidden(), none);
            // This constraint is active only without cards, when the table and the chosen card's
            // panel take no height.
            EXPECT_EQ(screen->topOfCardView->isActive(), none);
            // Without cards there is no id at all, not an empty one. With cards, the numeric id
            // 9001 from the JSON is kept as text.
            EXPECT_EQ(screen->selectedSaveCardId, none ? std::nullopt : std::optional<std::string>("9001"));
            // Dividing the height by 68 gives back the number of cards, 204 / 68 = 3, as there is
            // one flag for each.
            EXPECT_EQ(screen->cvvSelectedFlag.size(), static_cast<std::size_t>(c.table / 68));
            // The count comes from the codes and not from the cards, so the line reads the same in
            // each case, and its wording does not switch to a plural.
            EXPECT_EQ(text(screen->lblVoucherAvvailable), "2 discount code available");
            EXPECT_EQ(screen->lblVoucherAvvailable.lock()->textColor(), Color::startColor);
            EXPECT_EQ(text(screen->lblTotalPayment), "\u20B91000.0");
            EXPECT_EQ(text(screen->lblPayableAmount), "Payable Amount");
            EXPECT_EQ(text(screen->lblTotalAmount), "\u20B91000.0");
            EXPECT_TRUE(screen->viewOfAppliedVoucher.lock()->isHidden());
            EXPECT_FALSE(screen->viewOfApplyVoucher.lock()->isHidden());
            EXPECT_FALSE(screen->isFirstLoad);
            harness.checkout->popToRootViewController(false);
        }
        open(threeCards, "[]");
        EXPECT_EQ(text(screen->lblVoucherAvvailable), "0 discount code available");
        EXPECT_EQ(text(screen->lblCardNumber), "4111 XXXX XXXX 1111");
        EXPECT_EQ(screen->selectedcardType, "visa");
        const auto done = std::dynamic_pointer_cast<platform::Toolbar>(cvvField().inputAccessoryView());
        ASSERT_NE(done, nullptr);
        ASSERT_EQ(done->items().size(), 2U);
        // The second of the bar's two items carries the Done action, which commits the typed CVV
        // when the keyboard offers no return key.
        EXPECT_EQ(done->items()[1]->action(), "doneButton_ClickedWithSender:");
    }

    TEST_F(SaveCardsScreenTest, TheChoosersSavedCardsTileOpensTheScreenWithItsInputs)
    {
        // The amount of 500 plus the fee of 9 gives the final 509. The screen must take 509 from
        // the creditcard entry and not the bare amount. The discount flag comes as the word "yes"
        // and must still be read as true.
        const std::string reply = R"({"public_key":"PK","data":{"amount":500,"enable_discount_code":"yes",
            "is_tdr_on_customer":true,"possible_tdr":{"creditcard":{"final_amount":509,"tarnwick_charge":9}}}})";
        payment = ModesHarness::payment(reply);
        payment->savedCards = platform::Json::parse(threeCards)->array();
        // With a single option on offer, the tile at item 0 can only be the saved-cards one.
        payment->payment_options = { Constants::SavedCardOption };
        auto chooser = std::make_shared<PaymentOptionsView>();
        chooser->payment = payment;
        chooser->kovCallBack = callback;
        harness.push(chooser);
        ScreenDriver::layout(*chooser);
        ASSERT_TRUE(ControlDriver::selectItem(*chooser->collectionMenu.lock(), IndexPath::forItem(0)));
        harness.time->runUntilIdle();
        // Here the chooser builds the screen, not open(). Storing it in the fixture lets the
        // shared helpers work on it.
        screen = harness.topAs<SaveCardsViewController>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->paymentMode, "creditcard");
        EXPECT_EQ(screen->payableAmount, 509);
        EXPECT_EQ(screen->kovCallBack, callback);
        EXPECT_EQ(screen->publicKey, "PK");
        EXPECT_TRUE(screen->isDiscount);
        EXPECT_EQ(text(screen->lblConvenienceFee), "\u20B99.0(Convenience fee)");
        EXPECT_EQ(text(screen->lblTotalAmount), "\u20B9509.0");
        EXPECT_EQ(screen->title(), stringConstants::navigationTitle());
    }

    TEST_F(SaveCardsScreenTest, RowsShowTheNumberAsSentAndABrandImageOnlyForAKnownKey)
    {
        // The brand key must match exactly: "Visa" with a capital, a path ending in a known name,
        // and the number 7 give no image. A number sent as 1234 instead of text shows as empty.
        // The last entry is not an object and still gets a row, so row indexes keep matching the
        // list as sent.
        open(R"([{"saved_card_id":1,"saved_card_number":"4111 XXXX XXXX 1111","card_type":"visa"},
            {"saved_card_id":2,"saved_card_number":"5555-XX  XX-4444","card_type":"mastercard"},
            {"saved_card_id":3,"saved_card_number":"6011 XXXX","card_type":"Visa"},
            {"saved_card_id":4,"saved_card_number":1234,"card_type":"../../resources/images/visa.svg"},
            {"saved_card_id":5,"saved_card_number":"3782 XXXX","card_type":7},
            "not a card"])");
        const struct {
            std::string number;
            std::optional<std::string> image;
        } rows[] = { { "4111 XXXX XXXX 1111", "visa" }, { "5555-XX  XX-4444", "mastercard" }, { "6011 XXXX", std::nullopt },
            { "", std::nullopt }, { "3782 XXXX", std::nullopt }, { "", std::nullopt } };
        for (int i = 0; i < 6; ++i) {
            const auto cell = row(i);
            ASSERT_NE(cell, nullptr) << i;
            EXPECT_EQ(cell->lblCardNumber.lock()->text().value_or(""), rows[i].number) << i;
            const auto expected = rows[i].image ? platform::Image::named(*rows[i].image) : std::nullopt;
            EXPECT_EQ(cell->imgCards.lock()->image(), expected) << i;
            // A name without a picture would make both sides of the comparison above empty and
            // equal. This makes sure that the known brands really have an image.
            if (rows[i].image) {
                EXPECT_TRUE(expected.has_value()) << *rows[i].image;
            }
            // Only the first row is shaded, because opening the screen chooses it.
            EXPECT_EQ(cell->viewOfbg.lock()->backgroundColor(),
                i == 0 ? platform::Color::groupTableViewBackground() : platform::Color::white());
        }
        // A selected card without a brand shows none in the panel either, and sends no brand.
        ASSERT_TRUE(ControlDriver::selectRow(table(), IndexPath::forRow(4)));
        EXPECT_FALSE(screen->imgCards.lock()->image().has_value());
        // The card type was the number 7, so no brand is kept, while the numeric id next to it is
        // still taken over as text.
        EXPECT_EQ(screen->selectedcardType, std::nullopt);
        EXPECT_EQ(screen->selectedSaveCardId, "5");
        ASSERT_TRUE(ControlDriver::selectRow(table(), IndexPath::forRow(5)));
        // An entry that is not an object can still be chosen. Its id falls back to "0" and its
        // number to an empty text.
        EXPECT_EQ(screen->selectedSaveCardId, "0");
        EXPECT_EQ(text(screen->lblCardNumber), "");
    }

    TEST_F(SaveCardsScreenTest, ATapMovesTheMarkAndResetsTheCvvTheTickAndTheErrorLine)
    {
        open();
        // Two digits are one short of the least accepted, so Pay leaves a message in the error
        // line. Together with the tick set below, this gives the row tap something to reset in
        // each place.
        ControlDriver::type(cvvField(), "12");
        ASSERT_TRUE(ControlDriver::tap(*screen->btnPay.lock()));
        EXPECT_EQ(errorLine(), "Invalid CVV number");
        screen->btnHideTextfield(nullptr);
        EXPECT_TRUE(screen->isCVVBtnSelected);
        EXPECT_TRUE(cvvField().isHidden());

        ASSERT_TRUE(ControlDriver::selectRow(table(), IndexPath::forRow(2)));
        EXPECT_EQ(screen->selectedIndex, 2);
        EXPECT_EQ(screen->selectedSaveCardId, "9003");
        EXPECT_EQ(errorLine(), "");
        EXPECT_FALSE(screen->isCVVBtnSelected);
        EXPECT_FALSE(cvvField().isHidden());
        EXPECT_EQ(cvvField().text(), "");
        EXPECT_EQ(screen->selectedCVV, "");
        EXPECT_EQ(screen->imgTickmark.lock()->image(), platform::Image::named("checkbox_uncheck"));
        EXPECT_EQ(screen->imgCards.lock()->image(), platform::Image::named("amex"));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(row(i)->viewOfbg.lock()->backgroundColor(),
                i == 2 ? platform::Color::groupTableViewBackground() : platform::Color::white());
        }
        // However often a row is filled, its remove button sends one action.
        table().reloadData();
        table().reloadData();
        const auto remove = row(1)->btnDeleteCard.lock();
        // The list holds one entry for each registration on this target and event. Adding the
        // action again on each fill would make it longer, and one tap would then act several
        // times.
        EXPECT_EQ(remove->actions(screen.get(), platform::ControlEvent::touchUpInside),
            std::vector<std::string> { "btnDeleteSaveCardsWithSender:" });
        // With three cards the valid rows are 0 to 2, so 3 is just past the end and must leave the
        // choice as it was.
        screen->cardSelected(3);
        EXPECT_EQ(screen->selectedIndex, 2);
    }

    TEST_F(SaveCardsScreenTest, TheNoCvvBoxTicksWhenItsBoxIsClickedAndIsOneCheckBoxNamedByItsWords)
    {
        using testing::AccessibleSeen;
        open();
        const auto tick = screen->imgTickmark.lock();
        ASSERT_NE(tick, nullptr);
        // The tick image points to the view that holds the words. That view is the one check box
        // for assistive tools, and the image is only a part of it.
        auto* box = tick->labelledView();
        ASSERT_NE(box, nullptr) << "the tick belongs to the box's words";
        // The clicks build on one another: on, off, on. The last one leaves the box ticked, so the
        // change of card at the end has a tick to clear.
        const struct {
            const char* click;
            platform::View* on;
            bool ticked;
        } clicks[] = { { "the box", tick.get(), true }, { "the box again", tick.get(), false }, { "the words", box, true } };
        for (const auto& step : clicks) {
            // A real click on the view is used instead of calling the action, as it also proves
            // that a hit on the image or on the words reaches the same toggle.
            platform::testing::InputDriver::click(*step.on);
            EXPECT_EQ(screen->isCVVBtnSelected, step.ticked) << step.click;
            EXPECT_EQ(cvvField().isHidden(), step.ticked) << step.click;
            EXPECT_EQ(tick->image(), platform::Image::named(step.ticked ? "checkbox_check" : "checkbox_uncheck")) << step.click;
            const auto seen = AccessibleSeen::of(*box);
            EXPECT_EQ(seen.role, QAccessible::CheckBox) << step.click;
            EXPECT_EQ(seen.name, "My card has no CVV") << step.click;
            EXPECT_TRUE(seen.checkable && seen.focusable) << step.click;
            EXPECT_EQ(seen.checked, step.ticked) << step.click;
        }
        EXPECT_FALSE(tick->canBecomeFocused()) << "one Tab stop";
        EXPECT_FALSE(AccessibleSeen::listed(*tick->superview(), *tick)) << "the tick is read as part of its box";
        ASSERT_TRUE(platform::testing::ControlDriver::selectRow(table(), platform::IndexPath::forRow(1)));
        EXPECT_FALSE(AccessibleSeen::of(*box).checked) << "another card clears the tick";
    }

    TEST_F(SaveCardsScreenTest, TheChosenCardIsTheSelectedRowAndBrandMarksAreReadByTheirBrand)
    {
        using testing::AccessibleSeen;
        open();
        // These are the spoken names, not the keys from the JSON: the card whose image is "amex"
        // must be read as American Express.
        const char* brands[] = { "Visa", "Mastercard", "American Express" };
        std::vector<std::string> names;
        // The names are collected before the choice changes, to identify the rows that report a
        // change later.
        for (int index = 0; index < 3; ++index)
            names.push_back(AccessibleSeen::of(*row(index)).name);
        platform::testing::AccessibilityEvents events;
        for (int chosen : { 0, 2 }) {
            // Row 0 is already chosen when the screen opens, so its round only checks the starting
            // state and expects no change to be reported.
            if (chosen != 0) {
                ASSERT_TRUE(platform::testing::ControlDriver::selectRow(table(), platform::IndexPath::forRow(chosen)));
                auto told = events.checkChanges();
                // Two rows report: the one that loses the mark and the one that gains it. Sorting
                // makes their order irrelevant, but the expected pair must itself be in sorted
                // order, so renaming the sample cards may require swapping it.
                std::sort(told.begin(), told.end());
                EXPECT_EQ(told, (std::vector<std::string> { names[2], names[0] })) << "told at once, as checked"; // by name
            }
            for (int index = 0; index < 3; ++index) {
                const auto cell = row(index);
                ASSERT_NE(cell, nullptr);
                const auto seen = AccessibleSeen::of(*cell);
                EXPECT_EQ(seen.selected, index == chosen) << "row " << index << " with " << chosen << " chosen";
                EXPECT_TRUE(seen.checkable) << "row " << index;
                EXPECT_EQ(seen.checked, index == chosen) << "row " << index << " with " << chosen << " chosen";
                EXPECT_EQ(AccessibleSeen::of(*cell->imgCards.lock()).name, brands[index]);
            }
            EXPECT_EQ(AccessibleSeen::of(*screen->imgCards.lock()).name, brands[chosen]) << "the chosen card's panel";
        }
    }

    TEST_F(SaveCardsScreenTest, TheCvvFieldTakesFourCharactersTypedButAnyEditOfThem)
    {
        open();
        EXPECT_TRUE(cvvField().isSecureTextEntry());
        // type() returns how many characters were taken: of the five, the fifth is refused.
        EXPECT_EQ(ControlDriver::type(cvvField(), "12345"), 4);
        EXPECT_EQ(cvvField().text(), "1234");
        EXPECT_EQ(ControlDriver::deleteBackward(cvvField()), 1);
        EXPECT_EQ(cvvField().text(), "123");
        // The limit of four holds for single keystrokes only. Pasting 99 after 123 gives the five
        // characters 12399.
        EXPECT_TRUE(ControlDriver::paste(cvvField(), "99"));
        EXPECT_EQ(cvvField().text(), "12399");
        // Replacing the first two characters of 12399 with 7 leaves 7399, so an edit in the middle
        // works even on a text longer than four.
        EXPECT_TRUE(ControlDriver::replace(cvvField(), platform::TextRange { 0, 2 }, "7"));
        EXPECT_EQ(cvvField().text(), "7399");
        // Return ends the edit, and the end of the edit is what copies the field's text into
        // selectedCVV.
        ControlDriver::pressReturn(cvvField());
        EXPECT_EQ(screen->selectedCVV, "7399");
        EXPECT_FALSE(cvvField().isFirstResponder());
        // Beginning to edit again forgets the committed CVV until the edit ends.
        ControlDriver::type(cvvField(), "");
        EXPECT_EQ(screen->selectedCVV, "");
        // Done commits in the same way as Return. The field kept its text while the committed
        // value was empty, so 7399 comes back without retyping.
        screen->doneButton_Clicked(*std::dynamic_pointer_cast<platform::Toolbar>(cvvField().inputAccessoryView())->items()[1]);
        EXPECT_EQ(screen->selectedCVV, "7399");
    }

    TEST_F(SaveCardsScreenTest, PayChecksInOrderAndShowsOneMessage)
    {
        // A missing connection and missing cards are told by a toast, a CVV fault by the error
        // line, and no case shows both. This differs from applying a code, where a CVV fault uses
        // the two together. The letters are refused by the field, so the message is the one for an
        // empty CVV and not for an invalid one. Three digits, or the tick with no CVV at all, are
        // enough to reach the bank page.
        const struct {
            std::string name;
            bool online;
            std::string cards;
            bool tick;
            std::string cvv;
            std::string toast;
            std::string error;
            bool bankPage;
        } cases[] = {
            { "offline", false, threeCards, false, "123", "No Internet Connection!", "", false },
            { "no cards, even ticked", true, "[]", true, "", "No cards are available", "", false },
            { "empty", true, threeCards, false, "", "", "Enter CVV number", false },
            { "one", true, threeCards, false, "1", "", "Invalid CVV number", false },
            { "two", true, threeCards, false, "12", "", "Invalid CVV number", false },
            { "three", true, threeCards, false, "123", "", "", true },
            { "letters the number pad cannot type", true, threeCards, false, "abcd", "", "Enter CVV number", false },
            { "ticked", true, threeCards, true, "", "", "", true },
        };
        for (const auto& c : cases) {
            open(c.cards);
            // The connection is cut only after the screen is open, so the check under test is the
            // one made when Pay is tapped.
            harness.network.setReachable(c.online);
            if (c.tick)
                screen->btnHideTextfield(nullptr);
            pay(c.cvv);
            EXPECT_EQ(ModesHarness::toastText().value_or(""), c.toast) << c.name;
            EXPECT_EQ(errorLine(), c.error) << c.name;
            EXPECT_EQ(bankForm().has_value(), c.bankPage) << c.name;
            // The network belongs to the harness and outlives the screen, so it is restored before
            // the next case opens one.
            harness.network.setReachable(true);
            platform::Toast::hide(*screen->view());
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(SaveCardsScreenTest, EveryMessagePayShowsIsAnnouncedToAScreenReader)
    {
        open(threeCards);
        // The same press comes twice on purpose: the second leaves the error line's text
        // unchanged, and the message must be announced again all the same.
        const struct {
            std::string cvv;
            std::vector<std::string> heard;
        } presses[] = {
            { "", { "Enter CVV number" } },
            { "", { "Enter CVV number" } },
            { "1", { "Invalid CVV number" } },
        };
        for (const auto& press : presses) {
            // A new recorder for each press keeps the alerts of earlier presses out of the
            // comparison.
            platform::testing::AccessibilityEvents events;
            pay(press.cvv);
            EXPECT_EQ(events.alerts(), press.heard) << "CVV " << press.cvv;
        }
        harness.network.setReachable(false);
        platform::testing::AccessibilityEvents events;
        // The field still holds the invalid "1" from the last press. Only the connection message
        // is heard, which shows that the connection is checked before the CVV.
        pay("");
        EXPECT_EQ(events.alerts(), std::vector<std::string> { "No Internet Connection!" });
    }

    TEST_F(SaveCardsScreenTest, TheBankFormCarriesTheCardAndItsCvvEncrypted)
    {
        open();
        ASSERT_TRUE(ControlDriver::selectRow(table(), IndexPath::forRow(1)));
        ControlDriver::type(cvvField(), "739");
        ASSERT_TRUE(ControlDriver::tap(*screen->btnPay.lock()));
        // A second Pay before the bank page shows opens nothing more.
        ASSERT_TRUE(ControlDriver::tap(*screen->btnPay.lock()));
        harness.time->runUntilIdle();
        // Three controllers are the root, this screen and one bank page. A second page from the
        // double tap would make four.
        ASSERT_EQ(harness.checkout->viewControllers().size(), 3U);
        auto form = bankForm();
        ASSERT_TRUE(form);
        const auto bank = harness.topAs<WebPaymentViewController>();
        EXPECT_EQ(bank->paymentCallback, callback);
        EXPECT_EQ(bank->payment, payment);
        EXPECT_EQ(decrypt((*form)["saved_card_cvv"]), "739");
        EXPECT_NE((*form)["saved_card_cvv"].find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            0U);
        // The id and the brand belong to the chosen second card. The coupons are written as a JSON
        // array in text form, and with no code applied the discount field is empty.
        const std::map<std::string, std::string> expected { { "access_key", "AK-7" }, { "saved_card_id", "9002" },
            { "paymentoption", "savedcardview" }, { "checkboxdebit", "off" }, { "cardType", "mastercard" },
            { "selected_coupon", "[3, 7]" }, { "discount_code", "" } };
        for (const auto& [key, value] : expected)
            EXPECT_EQ((*form)[key], value) << key;
        // These fields describe a newly typed card. For a stored one they stay empty, and the CVV
        // travels only in its encrypted field, not in the plain "cvv".
        for (const char* empty : { "card_num", "cvv", "exp_date", "bankname" })
            EXPECT_EQ((*form)[empty], "") << empty;

        harness.checkout->popViewController(false);
        harness.time->runUntilIdle();
        screen->selectedCoupon = std::vector<std::int64_t> {};
        screen->btnHideTextfield(nullptr);
        // After the return from the bank page Pay works again, so the block on a second tap does
        // not outlast the first page.
        pay("");
        form = bankForm();
        ASSERT_TRUE(form);
        EXPECT_EQ((*form)["checkboxdebit"], "on");
        // The tick is sent in two ways: as the check box value "on" and as the CVV "0", which is
        // encrypted like a typed one.
        EXPECT_EQ(decrypt((*form)["saved_card_cvv"]), "0");
        // An empty list of coupons is still sent as an array, "[]", and not as an empty text.
        EXPECT_EQ((*form)["selected_coupon"], "[]");

        harness.checkout->popViewController(false);
        harness.time->runUntilIdle();
        // Without a key there is nothing to encrypt with. The CVV field must then be empty instead
        // of carrying the plain value, and the bank page opens all the same. The tick from the
        // previous payment still stands, so no CVV is typed here.
        screen->publicKey = std::nullopt;
        pay("");
        form = bankForm();
        ASSERT_TRUE(form);
        EXPECT_EQ((*form)["saved_card_cvv"], "");
    }

    TEST_F(SaveCardsScreenTest, CancelReportsToTheCheckoutAndBackReturnsToTheChooser)
    {
        // With cancellation reasons switched off, the cancel button leads to an alert whose OK is
        // enough to confirm.
        open(threeCards, twoCodes, R"(,"is_cancellation_reason_enabled":false)");
        // Another recorder takes the place of paymentCallback, so a report that reaches `callback`
        // cannot have come through that field.
        screen->paymentCallback = std::make_shared<testing::RecordingCallBack>();
        ASSERT_TRUE(ControlDriver::tap(*screen->btnCancel.lock()));
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        ASSERT_EQ(callback->reports.size(), 1U);
        EXPECT_EQ(callback->reports[0].status, "user_cancelled");
        // Going back is not a cancellation: it returns to the root, and the count of reports stays
        // at one.
        screen->btnBackNav(nullptr);
        EXPECT_EQ(harness.top(), harness.root);
        EXPECT_EQ(callback->reports.size(), 1U);
    }

} // namespace
} // namespace tarnwick
