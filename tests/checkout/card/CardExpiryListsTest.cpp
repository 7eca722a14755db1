#include "CardTestSupport.h"
#include "checkout/card/CardExpiryLists.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/testing/InputDriver.h"

#include <Qt>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::testing::ControlDriver;
    using platform::testing::InputDriver;
    using testing::CardHarness;
    using testing::CardRoad;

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
        card->validateEntries();
        ASSERT_EQ(CardHarness::errorLine(card->expiryDateErrorLabel), Constants::EmptyExpiryDate);
        ASSERT_EQ(CardHarness::errorLine(card->lblYearError), Constants::EmptyExpiryYear);

        ControlDriver::tap(*card->yearListButton.lock());
        ControlDriver::tap(*card->monthListButton.lock());
        EXPECT_FALSE(months.isHidden());
        EXPECT_TRUE(years.isHidden());
        ControlDriver::tap(*card->monthListButton.lock());
        EXPECT_FALSE(months.isHidden());
        ASSERT_TRUE(ControlDriver::selectRow(months, IndexPath::forRow(11)));
        EXPECT_EQ(card->expiryDateTextField.lock()->text(), "Dec (12)");
        EXPECT_TRUE(months.isHidden());
        EXPECT_EQ(CardHarness::errorLine(card->expiryDateErrorLabel), std::nullopt);
        EXPECT_EQ(CardHarness::errorLine(card->lblYearError), Constants::EmptyExpiryYear);

        ControlDriver::tap(*card->yearListButton.lock());
        ASSERT_TRUE(ControlDriver::selectRow(years, IndexPath::forRow(3)));
        EXPECT_EQ(card->txtYEar.lock()->text(), "2030");
        EXPECT_TRUE(years.isHidden());
        EXPECT_EQ(CardHarness::errorLine(card->lblYearError), std::nullopt);
    }

    // Tab to a list's control, Space to open it: the keyboard goes into the list, and back to the control
    // with the chosen row; a list opened by a touch leaves the keyboard where it was.
    TEST_F(CardExpiryListsTest, AListOpenedFromTheKeyboardTakesItAndGivesItBackWithTheChoice)
    {
        const auto card = harness.open(CardRoad::credit);
        const auto monthButton = card->monthListButton.lock();
        auto& months = *card->tblMonthList.lock();
        ASSERT_TRUE(monthButton->takeKeyboardFocus());
        InputDriver::key(*card->view(), Qt::Key_Space);
        harness.base.time->runUntilIdle();
        ASSERT_FALSE(months.isHidden());
        EXPECT_EQ(InputDriver::focusedView(), months.cellForRow(IndexPath::forRow(0)));
        InputDriver::tab(*card->view());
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

    TEST_F(CardExpiryListsTest, MonthNumbersAreTwoDigitsOrZero)
    {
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
