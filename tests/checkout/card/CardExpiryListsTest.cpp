/*
 * Exercises the month and year lists of the card screen: what they hold, how a chosen row fills
 * its field, and how the keyboard goes into a list and comes back to the field's button. The base
 * fixture holds just the harness, and its tests open their own screens when they need one. The
 * derived fixture opens a credit card screen before each test, with a number typed and the
 * keyboard on the month button, and sends keys through a helper that also runs the pending work.
 * The conversion of month names to numbers is checked last, without a screen.
 */
#include "CardTestSupport.h"
#include "checkout/card/CardExpiryLists.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/testing/InputDriver.h"

#include <Qt>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::testing::ControlDriver;
    using platform::testing::InputDriver;
    using testing::CardHarness;
    using testing::CardRoad;

    // Scrolls to each row before asking for its cell, so the reading does not depend on which rows
    // are in view. The list is left scrolled to its last row.
    std::vector<std::string> rowTexts(platform::TableView& list)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list.numberOfRows(0); ++row) {
            list.scrollToRow(IndexPath::forRow(row));
            texts.push_back(list.cellForRow(IndexPath::forRow(row))->textLabel().text().value_or(""));
        }
        return texts;
    }

    class CardExpiryListsTest : public ::testing::Test {
    protected:
        CardHarness harness;
    };

    // Virtual time starts in January 2027.
    TEST_F(CardExpiryListsTest, ListsHoldTheMonthsAndTwentyOneYearsFromTheCurrentOne)
    {
        // Shared state outside the screen, set here to a value that opening the screen and its
        // lists must replace: the check below finds 01/2097, the current month with a year 70
        // after 2027.
        Constants::DefaultCardExpiry = "12/49";
        const auto card = harness.open(CardRoad::credit);
        auto& months = *card->tblMonthList.lock();
        auto& years = *card->tblYear.lock();
        ControlDriver::tap(*card->monthListButton.lock());
        const auto monthRows = rowTexts(months);
        ASSERT_EQ(monthRows.size(), 12U);
        EXPECT_EQ(monthRows.front(), "Jan (1)");
        EXPECT_EQ(monthRows[2], "Mar (3)");
        EXPECT_EQ(monthRows.back(), "Dec (12)");
        ControlDriver::tap(*card->yearListButton.lock());
        const auto yearRows = rowTexts(years);
        // Both ends count: 2027 to 2047 is twenty years on and twenty-one rows.
        ASSERT_EQ(yearRows.size(), 21U);
        EXPECT_EQ(yearRows.front(), "2027");
        EXPECT_EQ(yearRows.back(), "2047");
        EXPECT_EQ(Constants::DefaultCardExpiry, "01/2097");
        EXPECT_EQ(months.rowHeight(), 40);
        EXPECT_EQ(months.frame().width(), card->expiryDateTextField.lock()->frame().width());
        EXPECT_EQ(years.frame().width(), card->txtYEar.lock()->frame().width());
    }

    TEST_F(CardExpiryListsTest, ChoosingARowFillsTheFieldClosesTheListAndHidesTheErrorLine)
    {
        const auto card = harness.open(CardRoad::credit);
        auto& months = *card->tblMonthList.lock();
        auto& years = *card->tblYear.lock();
        card->validateEntries();
        ControlDriver::type(CardHarness::field(card->cardNumberTextField), "4111111111111111");
        ControlDriver::type(CardHarness::field(card->nameOnCardField), "A");
        // With the number and the name filled in, this second validation marks the month and the
        // year, which gives the test two error lines to see cleared.
        card->validateEntries();
        ASSERT_EQ(CardHarness::errorLine(card->expiryDateErrorLabel), Constants::EmptyExpiryDate);
        ASSERT_EQ(CardHarness::errorLine(card->lblYearError), Constants::EmptyExpiryYear);

        ControlDriver::tap(*card->yearListButton.lock());
        // Opening one list closes the other, so the two are not open at once.
        ControlDriver::tap(*card->monthListButton.lock());
        EXPECT_FALSE(months.isHidden());
        EXPECT_TRUE(years.isHidden());
        // A second tap on the same button leaves the list open; it does not work as a switch.
        ControlDriver::tap(*card->monthListButton.lock());
        EXPECT_FALSE(months.isHidden());
        // Rows count from 0, so row 11 is December; in the year list row 3 is 2027 plus 3, 2030.
        ASSERT_TRUE(ControlDriver::selectRow(months, IndexPath::forRow(11)));
        EXPECT_EQ(card->expiryDateTextField.lock()->text(), "Dec (12)");
        EXPECT_TRUE(months.isHidden());
        EXPECT_EQ(CardHarness::errorLine(card->expiryDateErrorLabel), std::nullopt);
        // Choosing a month clears the month's error line alone; the year still has to be chosen.
        EXPECT_EQ(CardHarness::errorLine(card->lblYearError), Constants::EmptyExpiryYear);

        ControlDriver::tap(*card->yearListButton.lock());
        ASSERT_TRUE(ControlDriver::selectRow(years, IndexPath::forRow(3)));
        EXPECT_EQ(card->txtYEar.lock()->text(), "2030");
        EXPECT_TRUE(years.isHidden());
        EXPECT_EQ(CardHarness::errorLine(card->lblYearError), std::nullopt);
    }

    // Tab to a list's control, Space to open it: the keyboard goes into the list, Down to the next row,
    // and back to the control with the chosen row; a list opened by a touch leaves the keyboard where it
    // was.
    TEST_F(CardExpiryListsTest, AListOpenedFromTheKeyboardTakesItAndGivesItBackWithTheChoice)
    {
        const auto card = harness.open(CardRoad::credit);
        const auto monthButton = card->monthListButton.lock();
        auto& months = *card->tblMonthList.lock();
        ASSERT_TRUE(monthButton->takeKeyboardFocus());
        InputDriver::key(*card->view(), Qt::Key_Space);
        harness.base.time->runUntilIdle();
        ASSERT_FALSE(months.isHidden());
        // No month is chosen yet, so the keyboard starts on the first row.
        EXPECT_EQ(InputDriver::focusedView(), months.cellForRow(IndexPath::forRow(0)));
        InputDriver::key(*card->view(), Qt::Key_Down);
        EXPECT_EQ(InputDriver::focusedView(), months.cellForRow(IndexPath::forRow(1)));
        InputDriver::key(*card->view(), Qt::Key_Space);
        EXPECT_EQ(card->expiryDateTextField.lock()->text(), "Feb (2)");
        EXPECT_TRUE(months.isHidden());
        EXPECT_EQ(InputDriver::focusedView(), monthButton);

        const auto yearButton = card->yearListButton.lock();
        ControlDriver::tap(*yearButton);
        EXPECT_FALSE(card->tblYear.lock()->isHidden());
        EXPECT_EQ(InputDriver::focusedView(), monthButton);
    }

    // The month and year lists are a combo box's popup: while one is open it has the keys. Escape closes
    // only the list (the screen and the typed card stay), Tab and Shift+Tab close it and move on from its
    // field, and the field opens it again with Enter, Space, Down or Alt+Down however it was left, on the
    // entry the field holds.
    class ExpiryListKeysTest : public CardExpiryListsTest {
    protected:
        // The month button takes the keyboard after the typing, since the typing goes to the
        // number field. If this assertion fails, the test body is not run.
        void SetUp() override
        {
            card = harness.open(CardRoad::credit);
            ControlDriver::type(CardHarness::field(card->cardNumberTextField), "4111111111111145");
            ASSERT_TRUE(monthButton()->takeKeyboardFocus());
        }

        std::shared_ptr<platform::Button> monthButton() const { return card->monthListButton.lock(); }
        platform::TableView& months() const { return *card->tblMonthList.lock(); }
        std::shared_ptr<platform::View> monthRow(int row) const { return months().cellForRow(IndexPath::forRow(row)); }
        // Pending work is run after the key, so that a move of the keyboard into or out of the
        // list is finished before the test looks at it.
        void press(int key, int modifiers = 0)
        {
            InputDriver::key(*card->view(), key, modifiers);
            harness.base.time->runUntilIdle();
        }

        std::shared_ptr<CardView> card;
    };

    TEST_F(ExpiryListKeysTest, EscapeClosesOnlyTheListAndKeepsTheTypedCard)
    {
        press(Qt::Key_Return);
        ASSERT_FALSE(months().isHidden());
        ASSERT_EQ(InputDriver::focusedView(), monthRow(0));
        press(Qt::Key_Escape);
        EXPECT_TRUE(months().isHidden());
        EXPECT_EQ(InputDriver::focusedView(), monthButton()) << "the keyboard stays on the month field";
        EXPECT_EQ(harness.base.top(), card) << "the screen did not go back";
        EXPECT_EQ(CardHarness::field(card->cardNumberTextField).text(), "4111 1111 1111 1145");
    }

    TEST_F(ExpiryListKeysTest, TabAndShiftTabCloseTheListAndMoveOnFromItsField)
    {
        press(Qt::Key_Return);
        press(Qt::Key_Tab);
        EXPECT_TRUE(months().isHidden());
        EXPECT_EQ(InputDriver::focusedView(), card->yearListButton.lock()) << "on from the month field, not into the list";

        InputDriver::backtab(*card->view());
        ASSERT_EQ(InputDriver::focusedView(), monthButton());
        press(Qt::Key_Return);
        press(Qt::Key_Down);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(months().isHidden());
        EXPECT_EQ(InputDriver::focusedView(), card->nameOnCardField.lock()) << "back from the month field";
    }

    TEST_F(ExpiryListKeysTest, EnterSpaceDownAndAltDownOpenTheListHoweverItWasLeft)
    {
        const struct {
            int key;
            int modifiers;
            const char* name;
        } openers[] = { { Qt::Key_Return, 0, "Enter" }, { Qt::Key_Space, 0, "Space" }, { Qt::Key_Down, 0, "Down" },
            { Qt::Key_Down, Qt::AltModifier, "Alt+Down" } };
        for (const auto& opener : openers) {
            // Each round starts where the one before ended, with the list closed, the keyboard on
            // the month button and no month chosen. Escape chooses nothing, so the list opens on
            // row 0 again.
            press(opener.key, opener.modifiers);
            ASSERT_FALSE(months().isHidden()) << opener.name;
            EXPECT_EQ(InputDriver::focusedView(), monthRow(0)) << opener.name;
            // Left scrolled down to December: the next opening still takes the keyboard.
            for (int i = 0; i < 11; ++i)
                press(Qt::Key_Down);
            ASSERT_EQ(InputDriver::focusedView(), monthRow(11)) << opener.name;
            press(Qt::Key_Escape);
            ASSERT_EQ(InputDriver::focusedView(), monthButton()) << opener.name;
        }
        // Once a month is chosen, the list opens on it.
        press(Qt::Key_Down);
        // The first Down opened the list on row 0; this one and the next go to row 2, and Return
        // chooses it, which is March.
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        ASSERT_EQ(CardHarness::field(card->expiryDateTextField).text(), "Mar (3)");
        press(Qt::Key_Down);
        EXPECT_EQ(InputDriver::focusedView(), monthRow(2));
    }

    TEST_F(CardExpiryListsTest, MonthNumbersAreTwoDigitsOrZero)
    {
        // The bare short name is matched exactly: lower case, a number, an empty text and the
        // row's own text Jan (1) give 0. A caller holding the field's text has to cut it down to
        // the name first.
        const struct {
            const char* month;
            const char* number;
        } cases[] = { { "Jan", "01" }, { "Mar", "03" }, { "Sep", "09" }, { "Oct", "10" }, { "Dec", "12" },
            { "mar", "0" }, { "", "0" }, { "Jan (1)", "0" }, { "13", "0" } };
        for (const auto& c : cases)
            EXPECT_EQ(CardExpiryLists::returnMonthNumber(c.month), c.number) << c.month;
    }

} // namespace
} // namespace tarnwick
