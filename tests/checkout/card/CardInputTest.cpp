/*
 * Exercises typing into the card screen: grouping the number and finding its brand, the limits of
 * the fields, the box for cards without a CVV, what a screen reader is told, and how Done and
 * Return walk the fields. The fixture opens a debit screen for each test, and tests that need
 * another road or session open a second one. An edit of the number passes through a check that
 * regroups the text from before the edit, moves the edit to the matching digits and then lets it
 * land. Grouping and brand therefore trail by one change, which is why many expected texts look
 * half grouped.
 */
#include "../AccessibleSeen.h"
#include "CardTestSupport.h"
#include "checkout/card/CardValidator.h"
#include "checkout/kit/CheckBox.h"
#include "checkout/kit/TextField.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"

#include <algorithm>
#include <functional>

namespace tarnwick {
namespace {

    using platform::TextRange;
    using platform::testing::ControlDriver;
    using testing::CardHarness;
    using testing::CardRoad;

    class CardInputTest : public ::testing::Test {
    protected:
        std::optional<platform::Image> brandImage() const { return card->cardImageView.lock()->image(); }
        platform::TextField& number() const { return CardHarness::field(card->cardNumberTextField); }
        platform::TextField& name() const { return CardHarness::field(card->nameOnCardField); }
        platform::TextField& month() const { return CardHarness::field(card->expiryDateTextField); }
        platform::TextField& cvv() const { return CardHarness::field(card->cardCVVTextField); }
        // The toolbar is taken from the number field whichever field is being edited. Its last
        // item is Done, and the action goes by the field that has the keyboard, which the walk
        // through the fields below relies on.
        void tapDone() const
        {
            const auto& items = std::dynamic_pointer_cast<platform::Toolbar>(number().inputAccessoryView())->items();
            items.back()->sendAction();
        }

        // Declared before the card because members are initialised in this order and the card's
        // initialiser uses the harness.
        CardHarness harness;
        std::shared_ptr<CardView> card = harness.open(CardRoad::debit);
    };

    TEST_F(CardInputTest, TypingRegroupsTheNumberInFoursAndStopsAtTheBrandsLength)
    {
        // Each change regroups the text before it, then lands: a fifth digit of a group waits for the next.
        const char* shown[] = { "4", "41", "411", "4111", "41111", "4111 11", "4111 111", "4111 1111", "4111 11111",
            "4111 1111 11", "4111 1111 111", "4111 1111 1111", "4111 1111 11111", "4111 1111 1111 11",
            "4111 1111 1111 111", "4111 1111 1111 1111" };
        const auto visa = platform::Image::named("visa");
        const auto unknown = platform::Image::named(Constants::UnknownCard);
        ASSERT_TRUE(visa && unknown);
        EXPECT_EQ(brandImage(), platform::Image::named(Constants::AcceptedCards));
        // The counter equals the digits already there: at 7 the eighth digit goes in, and the
        // check sees the seven before it.
        for (int typed = 0; typed < 16; ++typed) {
            ASSERT_EQ(ControlDriver::type(number(), typed == 0 ? "4" : "1"), 1) << typed;
            EXPECT_EQ(number().text(), shown[typed]);
            // The brand follows the digits before each change: Visa shows once seven digits were checked.
            const bool checkedSeven = typed >= 7;
            EXPECT_EQ(card->selectedcardType, checkedSeven ? "visa" : "") << typed;
            // At 5 the check has five characters, 41111, to look at, and it puts up the
            // unknown-card picture until the brand is found at 7.
            if (typed >= 5) {
                EXPECT_EQ(brandImage(), checkedSeven ? visa : unknown) << typed;
            }
        }
        // The seventeenth digit is refused, and by then the keyboard has gone on to the name.
        EXPECT_EQ(ControlDriver::type(number(), "1"), 0);
        EXPECT_EQ(number().text(), "4111 1111 1111 1111");
        EXPECT_TRUE(name().isEditing());
    }

    TEST_F(CardInputTest, EachBrandStopsAtItsOwnLength)
    {
        // Each text has more digits than are taken. The first two begin as brands of 15 and 14
        // digits and move on to the name; the nines belong to no brand, stop at 19 digits and
        // leave the name out of edit.
        const struct {
            const char* digits;
            std::size_t accepted;
            bool movesOn;
        } cases[] = {
            { "3782822463100051", 15, true },
            { "305693090259041", 14, true },
            { "99999999999999999999", 19, false },
        };
        for (const auto& c : cases) {
            number().setText("");
            ControlDriver::type(number(), c.digits);
            EXPECT_EQ(CardValidator::formattedCardNumber(number().text()).size(), c.accepted) << c.digits;
            EXPECT_EQ(name().isEditing(), c.movesOn) << c.digits;
            // Otherwise the name would still be in edit from the round before, and the next case
            // could not show that it moved the keyboard itself.
            name().resignFirstResponder();
        }
    }

    TEST_F(CardInputTest, PastingDeletingAndEditingInTheMiddle)
    {
        // A whole number pasted into the empty field goes in as it is, unchecked.
        ASSERT_TRUE(ControlDriver::paste(number(), "4111111111111111"));
        EXPECT_EQ(number().text(), "4111111111111111");
        EXPECT_EQ(card->selectedcardType, "");
        EXPECT_EQ(brandImage(), platform::Image::named(Constants::AcceptedCards));
        // The next change regroups it first; deleting is always taken.
        ASSERT_EQ(ControlDriver::deleteBackward(number()), 1);
        EXPECT_EQ(number().text(), "4111 1111 1111 111");
        EXPECT_EQ(card->selectedcardType, "visa");
        // Typing in the middle lands where the cursor was; the change after it regroups again.
        ASSERT_TRUE(ControlDriver::replace(number(), TextRange { 5, 0 }, "2"));
        EXPECT_EQ(number().text(), "4111 21111 1111 111");
        ASSERT_EQ(ControlDriver::deleteBackward(number()), 1);
        // The sixteen digits were first regrouped to 4111 2111 1111 1111, and then the 2 went; the
        // group of three stays until the next change.
        EXPECT_EQ(number().text(), "4111 111 1111 1111");
        while (number().text().size() > 0) {
            const std::size_t last = number().text().size() - 1;
            // A refused edit would leave the size as it is and the loop without an end, so it
            // stops the test.
            ASSERT_TRUE(number().replace(TextRange { last, 1 }, "")) << number().text();
        }
        // Below five characters no check runs any more: the accepted-cards picture does not come back.
        EXPECT_NE(brandImage(), platform::Image::named(Constants::AcceptedCards));
    }

    TEST_F(CardInputTest, EditsKeepToTheDigitsTheyWereMadeOnThroughARegrouping)
    {
        // Backspace right after a paste takes the last digit, not the one the regrouping moved under it.
        ASSERT_TRUE(ControlDriver::paste(number(), "4111111111111234"));
        ASSERT_EQ(ControlDriver::deleteBackward(number()), 1);
        EXPECT_EQ(number().text(), "4111 1111 1111 123");
        // The caret stood at 16 after the paste. Regrouping adds three blanks before it, which
        // makes 19, and the deleted digit brings it back to 18.
        EXPECT_EQ(number().selectedRange(), (TextRange { 18, 0 }));

        number().setText("");
        ASSERT_EQ(ControlDriver::type(number(), "123456789"), 9);
        EXPECT_EQ(number().text(), "1234 56789");
        for (const char* shown : { "1234 5678", "1234 567", "1234 56" }) {
            ASSERT_EQ(ControlDriver::deleteBackward(number()), 1);
            EXPECT_EQ(number().text(), shown);
        }
        // A paste into the middle lands between the digits it was put between, and so does typing there.
        ASSERT_TRUE(ControlDriver::replace(number(), TextRange { 5, 0 }, "789"));
        EXPECT_EQ(number().text(), "1234 78956");
        ASSERT_EQ(ControlDriver::type(number(), "0"), 1);
        // The text was 1234 78956 with the caret at 8, behind the pasted 789. It is regrouped to
        // 1234 7895 6, where that place is still 8, and the 0 lands there.
        EXPECT_EQ(number().text(), "1234 78905 6");
        EXPECT_EQ(number().selectedRange(), (TextRange { 9, 0 }));
        // Deleting there after the next regrouping takes the digit just typed.
        ASSERT_EQ(ControlDriver::deleteBackward(number()), 1);
        EXPECT_EQ(number().text(), "1234 789 56");
        // A selection over a blank and a digit deletes the digit; a blank alone comes back with the regrouping.
        ASSERT_TRUE(number().replace(TextRange { 4, 2 }, ""));
        EXPECT_EQ(number().text(), "1234 895 6");
        number().setSelectedRange(TextRange { 4, 1 });
        // No digit goes, but the regrouping still runs: 1234 895 6 becomes 1234 8956, with the 6
        // drawn into its group.
        ASSERT_TRUE(number().replace(TextRange { 4, 1 }, ""));
        EXPECT_EQ(number().text(), "1234 8956");
    }

    // Backspace just after a blank takes the digit before it, and Delete just before a blank the digit
    // after it, the caret staying between the same digits; the regrouping still trails by one edit.
    TEST_F(CardInputTest, ADeleteKeyAtABlankTakesTheDigitBeyondIt)
    {
        // Positions count characters, and the blanks of 1234 5678 90 are at 4 and 9. A caret at 5
        // is just behind the first blank, so Backspace takes the 4 and the caret ends at 3. The
        // last two cases have no blank beside the caret and must act as a plain Backspace.
        const struct {
            std::size_t caret;
            bool backspace;
            const char* shown;
            std::size_t caretAfter;
        } cases[] = {
            { 5, true, "123 5678 90", 3 },
            { 10, true, "1234 567 90", 8 },
            { 4, false, "1234 678 90", 5 },
            { 9, false, "1234 5678 0", 10 },
            { 3, true, "124 5678 90", 2 },
            { 12, true, "1234 5678 9", 11 },
        };
        for (const auto& c : cases) {
            number().setText("1234 5678 90");
            number().becomeFirstResponder();
            number().setSelectedRange(TextRange { c.caret, 0 });
            ASSERT_TRUE(c.backspace ? number().deleteBackward() : number().deleteForward()) << c.caret;
            EXPECT_EQ(number().text(), c.shown) << c.caret << (c.backspace ? " Backspace" : " Delete");
            EXPECT_EQ(number().selectedRange(), (TextRange { c.caretAfter, 0 })) << c.caret;
        }

        // Typed as a person does, the caret put after the first blank: each Backspace takes a digit.
        number().setText("");
        ASSERT_EQ(ControlDriver::type(number(), "1234567890"), 10);
        ASSERT_EQ(number().text(), "1234 5678 90");
        number().setSelectedRange(TextRange { 5, 0 });
        // Each round first regroups what the last one left: 123 5678 90 becomes 1235 6789 0, loses
        // its 3 and shows as 125 6789 0. The caret goes from 5 to 3, 2 and 1.
        for (const char* shown : { "123 5678 90", "125 6789 0", "156 7890" }) {
            ASSERT_EQ(ControlDriver::deleteBackward(number()), 1);
            EXPECT_EQ(number().text(), shown);
        }
        EXPECT_EQ(number().selectedRange(), (TextRange { 1, 0 }));
    }

    TEST_F(CardInputTest, AnEditOfANumberWithOtherCharactersKeepsToItsDigits)
    {
        ASSERT_TRUE(ControlDriver::paste(number(), "4-1-1-1-1-2-3"));
        // The last character is the 3: it goes, though the regrouped text is shorter than the range.
        EXPECT_TRUE(number().replace(TextRange { 12, 1 }, ""));
        EXPECT_EQ(number().text(), "4111 12");
        // Position 40 is far past the end of the text; the edit lands at the end.
        EXPECT_TRUE(ControlDriver::replace(number(), TextRange { 40, 0 }, "5"));
        EXPECT_EQ(number().text(), "4111 125");
    }

    TEST_F(CardInputTest, ANumberOfNoBrandKeepsNoBrandFromTheNumberBefore)
    {
        // Eight digits are needed, as the brand is found from the seven before the last key.
        ASSERT_EQ(ControlDriver::type(number(), "41111111"), 8);
        ASSERT_EQ(card->selectedcardType, "visa");
        // Replaced whole: the check of that change still sees the Visa digits, the next one sees none.
        ASSERT_TRUE(ControlDriver::replace(number(), TextRange { 0, number().text().size() }, "99999999"));
        EXPECT_EQ(number().text(), "99999999");
        ASSERT_EQ(ControlDriver::type(number(), "9"), 1);
        EXPECT_EQ(card->selectedcardType, "");
        EXPECT_EQ(brandImage(), platform::Image::named(Constants::UnknownCard));
        // The payment form must not send the visa of the number before.
        EXPECT_EQ(card->cardPaymentForm().at("cardType"), "");
    }

    TEST_F(CardInputTest, FieldLimits)
    {
        EXPECT_EQ(ControlDriver::type(cvv(), "12345"), 4);
        EXPECT_FALSE(cvv().isEditing());
        cvv().setText("");
        // The limit of four holds for typing; a text pasted into the empty field goes in whole,
        // even when it is longer, and can still be deleted from.
        EXPECT_TRUE(ControlDriver::paste(cvv(), "123456"));
        EXPECT_EQ(cvv().text(), "123456");
        EXPECT_EQ(ControlDriver::deleteBackward(cvv()), 1);

        EXPECT_EQ(ControlDriver::type(month(), "March"), 5);
        // The sixth character is refused and the keyboard goes on to the CVV, past the year, which
        // refuses typing and is filled from its list.
        EXPECT_EQ(ControlDriver::type(month(), "x"), 0);
        EXPECT_TRUE(cvv().isEditing());
        EXPECT_EQ(ControlDriver::type(CardHarness::field(std::weak_ptr<platform::TextField>(card->txtYEar.lock())), "2030"), 0);
        const std::string longName = "A very long name on the card, as it is";
        EXPECT_EQ(ControlDriver::type(name(), longName), static_cast<int>(longName.size()));
    }

    TEST_F(CardInputTest, NoCvvBoxCollapsesTheExpiryRowOnTheDebitScreenOnly)
    {
        const auto box = card->cvvCheckBox.lock();
        const auto row = card->heightOfMonthCardView;
        EXPECT_FALSE(box->isHidden());
        EXPECT_EQ(row->constant(), 121);
        const std::vector<std::shared_ptr<platform::View>> collapsible { card->expiryDateTextField.lock(),
            card->txtYEar.lock(), card->cardCVVTextField.lock(), card->expiryDateErrorLabel.lock(),
            card->lblYearError.lock(), card->cvvErrorLabel.lock() };
        // Opened first so that ticking the box can be seen to close the list along with the row it
        // belongs to.
        ControlDriver::tap(*card->monthListButton.lock());
        ASSERT_TRUE(ControlDriver::tap(*box));
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(row->constant(), 0);
        EXPECT_TRUE(card->tblMonthList.lock()->isHidden());
        for (const auto& view : collapsible)
            EXPECT_TRUE(view->isHidden());
        // A tap on the caption is a tap on the box.
        ASSERT_TRUE(ControlDriver::tapRecognizer(*card->cvvCheckBoxLabel.lock()));
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(row->constant(), 121);
        EXPECT_FALSE(card->expiryDateTextField.lock()->isHidden());
        EXPECT_FALSE(card->cardCVVTextField.lock()->isHidden());

        for (const auto road : { CardRoad::credit, CardRoad::emi }) {
            // The save-card box appears when the session enables it. The fixture's screen was
            // opened without that setting, which the check after the loop relies on.
            const auto other = harness.open(road, R"("enable_save_card":true)");
            EXPECT_TRUE(other->cvvCheckBox.lock()->isHidden());
            EXPECT_TRUE(other->cvvCheckBoxLabel.lock()->isHidden());
            EXPECT_FALSE(other->saveCardBox.lock()->isHidden());
        }
        EXPECT_TRUE(card->saveCardBox.lock()->isHidden());
    }

    TEST_F(CardInputTest, WithNoCvvTickedTheExpiryRowIsNeitherOfferedNorAKeyboardStop)
    {
        using platform::testing::InputDriver;
        std::vector<std::shared_ptr<platform::View>> row { card->expiryDateTextField.lock(), card->txtYEar.lock(),
            card->cardCVVTextField.lock(), card->monthListButton.lock(), card->yearListButton.lock() };
        // The captions over the row's columns.
        const std::function<void(platform::View&)> findCaptions = [&](platform::View& view) {
            const auto* label = dynamic_cast<platform::Label*>(&view);
            const std::string text = label ? label->text().value_or("") : "";
            if (text == "Expiry month" || text == "Expiry year" || text == "CVV")
                row.push_back(view.shared_from_this());
            for (const auto& subview : view.subviews())
                findCaptions(*subview);
        };
        findCaptions(*card->view());
        // Five controls and three captions. Without this check a caption that was reworded would
        // just drop out of the test.
        ASSERT_EQ(row.size(), 8U);
        const auto box = card->cvvCheckBox.lock();
        // The order matters: the box starts unticked, and the one tap in the second round ticks
        // it.
        for (const bool ticked : { false, true }) {
            if (ticked)
                ASSERT_TRUE(ControlDriver::tap(*box));
            harness.base.time->runUntilIdle();
            for (const auto& view : row) {
                const std::string name = view->accessibilityLabel();
                EXPECT_EQ(testing::AccessibleSeen::offered(*card->view(), *view), !ticked) << name << (ticked ? " ticked" : "");
            }
            ASSERT_TRUE(box->takeKeyboardFocus());
            std::vector<std::shared_ptr<platform::View>> stops;
            // Tabs on from the box until the keyboard comes round to it again. The limit of 60
            // ends the loop if it does not come back.
            for (int i = 0; i < 60 && (stops.empty() || stops.back() != box); ++i) {
                InputDriver::tab(*card->view());
                stops.push_back(InputDriver::focusedView());
            }
            // Looks for the first stop that belongs to the row. Unticked, one is enough; ticked,
            // there must be none on the whole round.
            const auto onRow = std::find_first_of(stops.begin(), stops.end(), row.begin(), row.end());
            EXPECT_EQ(onRow != stops.end(), !ticked) << (ticked ? "Tab stops in the hidden row" : "Tab misses the row");
        }
    }

    TEST_F(CardInputTest, EachBoxIsOneCheckBoxNamedByItsCaptionAndAClickOnTheCaptionTicksIt)
    {
        using testing::AccessibleSeen;
        // The fixture's screen keeps the save-card box hidden, so a screen with saving enabled is
        // opened to have both boxes in view.
        const auto screen = harness.open(CardRoad::debit, R"("enable_save_card":true)");
        const struct {
            std::shared_ptr<CheckBox> box;
            std::shared_ptr<platform::Label> caption;
            std::string name;
        } boxes[] = {
            { screen->cvvCheckBox.lock(), screen->cvvCheckBoxLabel.lock(), "My card has no CVV and expiry date" },
            { screen->saveCardBox.lock(), screen->saveCardLabel.lock(), "Save this card for faster payments" },
        };
        for (const auto& [box, caption, name] : boxes) {
            ASSERT_TRUE(box && caption && !box->isHidden()) << name;
            const auto seen = AccessibleSeen::of(*box);
            EXPECT_EQ(seen.role, QAccessible::CheckBox) << name;
            EXPECT_EQ(seen.name, name);
            EXPECT_TRUE(seen.checkable && seen.focusable && !seen.checked) << name;
            EXPECT_FALSE(caption->canBecomeFocused()) << name << ": the caption is no second Tab stop";
            EXPECT_FALSE(AccessibleSeen::listed(*caption->superview(), *caption)) << name << ": read once, as the name";
            // The click goes to the caption and not to the box; the tick is then looked for both
            // in the control and in what a screen reader is told.
            platform::testing::InputDriver::click(*caption);
            EXPECT_TRUE(box->isChecked()) << name;
            EXPECT_TRUE(AccessibleSeen::of(*box).checked) << name;
        }
    }

    TEST_F(CardInputTest, TheExpiryListsAreNamedByTheirCaptionsAndTheBrandPictureByItsBrand)
    {
        using testing::AccessibleSeen;
        EXPECT_EQ(AccessibleSeen::of(*card->tblMonthList.lock()).name, "Expiry month");
        EXPECT_EQ(AccessibleSeen::of(*card->tblYear.lock()).name, "Expiry year");
        const auto brand = card->cardImageView.lock();
        // Nine digits each, so that the check has seen the seven that Visa needs.
        const struct {
            const char* typed;
            std::string name;
        } cases[] = { { "411111111", "Visa" }, { "555555555", "Mastercard" }, { "999999999", "" } };
        for (const auto& item : cases) {
            number().setText("");
            ControlDriver::type(number(), item.typed);
            const auto seen = AccessibleSeen::of(*brand);
            EXPECT_EQ(seen.role, QAccessible::Graphic) << item.typed;
            EXPECT_EQ(seen.name, item.name) << item.typed << ": a brand's name, never the picture's file name";
            // A number of no brand leaves the picture without a name, and a nameless picture must
            // not be listed for a screen reader.
            EXPECT_EQ(AccessibleSeen::listed(*brand->superview(), *brand), !item.name.empty()) << item.typed;
        }
    }

    // The month and year fields are combo boxes to a screen reader: named by their captions, holding the
    // entry chosen (in the description too, which a Linux screen reader reads), and each the one keyboard
    // stop of its field.
    TEST_F(CardInputTest, TheMonthAndYearFieldsAreComboBoxesNamedByTheirCaptionsWithTheirEntry)
    {
        using testing::AccessibleSeen;
        const struct {
            std::shared_ptr<platform::Button> opener;
            std::weak_ptr<platform::TableView> list;
            const char* name;
            int row;
            const char* entry;
        } fields[] = { { card->monthListButton.lock(), card->tblMonthList, "Expiry month", 2, "Mar (3)" },
            { card->yearListButton.lock(), card->tblYear, "Expiry year", 1, "2028" } };
        for (const auto& field : fields) {
            const auto before = AccessibleSeen::of(*field.opener);
            EXPECT_EQ(before.role, QAccessible::ComboBox) << field.name;
            EXPECT_EQ(before.name, field.name);
            EXPECT_EQ(before.value, "") << field.name << ": nothing chosen yet";
            EXPECT_TRUE(before.focusable) << field.name;
            ControlDriver::tap(*field.opener);
            // Rows count from 0: row 2 of the months is March, and row 1 of the years is 2028, one
            // after the first.
            ASSERT_TRUE(ControlDriver::selectRow(*field.list.lock(), platform::IndexPath::forRow(field.row)));
            EXPECT_EQ(AccessibleSeen::of(*field.opener).value, field.entry) << field.name;
            EXPECT_EQ(AccessibleSeen::of(*field.opener).description, field.entry) << field.name << ": as a Linux reader hears it";
            EXPECT_EQ(AccessibleSeen::of(*field.opener).name, field.name) << "the name stays the caption";
        }
    }

    TEST_F(CardInputTest, DoneAndReturnWalkTheFieldsAndValidate)
    {
        ControlDriver::type(number(), "4111111111111111");
        // The keyboard is put back on the number, so that the first Done starts the walk from
        // there.
        number().becomeFirstResponder();
        tapDone();
        EXPECT_TRUE(name().isEditing());
        // Done validates as it moves on, so the name shows its empty error as soon as it is
        // reached.
        EXPECT_EQ(CardHarness::errorLine(card->nameErrorLabel), Constants::EmptyCardHolderName);
        ControlDriver::type(name(), "Asha");
        tapDone();
        EXPECT_TRUE(month().isEditing());
        // The month is still empty, yet Done goes on from it, and to the CVV without a stop at the
        // year.
        tapDone();
        EXPECT_TRUE(cvv().isEditing());
        tapDone();
        // The CVV is the last field: Done there ends the editing.
        EXPECT_EQ(platform::View::firstResponder(), nullptr);

        // With the no-CVV box ticked Done skips the month; Return does not look at the box.
        ControlDriver::tap(*card->cvvCheckBox.lock());
        name().becomeFirstResponder();
        tapDone();
        EXPECT_EQ(platform::View::firstResponder(), nullptr);
        name().becomeFirstResponder();
        ControlDriver::pressReturn(name());
        EXPECT_TRUE(month().isEditing());
    }

    TEST_F(CardInputTest, ATouchOutsideTheFieldsKeepsTheKeyboard)
    {
        name().becomeFirstResponder();
        // The screen's own touch handler is called directly; it must not end the editing.
        card->touchesBegan();
        EXPECT_TRUE(name().isEditing());
    }

} // namespace
} // namespace tarnwick
