/*
 * Follows an instalment plan from the chosen bank's JSON to card entry. Each entry under emis
 * becomes a row with its title, instalment and cost in all; choosing a row sets selectedIndex and
 * the total payable line, and Next turns that entry into the JSON text the card screen receives.
 * Several tests use the same bank, whose entries include malformed ones. Others look at the choice
 * through accessibility, under a locale with decimal commas, and after the screen has been left
 * and shown again.
 */
#include "../AccessibleSeen.h"
#include "CardTestSupport.h"
#include "checkout/card/EMIPlanViewController.h"
#include "checkout/host/Color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/ListCustomCell.h"
#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/CommaDecimalLocale.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <algorithm>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::Json;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::CardHarness;

    // Each entry has its own shape: texts throughout, numbers where texts belong, an amount with a
    // thousands comma, and a bare string instead of an object. The first plan has a bank_code of
    // its own, OLD, unlike the bank's HBCC, so a test can see which of them reaches card entry.
    const std::string harbour = R"({"display_name":"Harbour Bank","bank_code":"HBCC","emis":[)"
                                R"({"description":"3 months EMI","rate_of_interest":"13.00","emi_amount":"3400.50","emi_tenure":"3","bank_code":"OLD"},)"
                                R"({"description":"6 months EMI","rate_of_interest":14,"emi_amount":1700,"emi_tenure":6},)"
                                R"({"description":"9 months","rate_of_interest":"14.00","emi_amount":"1,200.00","emi_tenure":"9"},)"
                                R"("not a plan"]})";

    class EMIPlanViewControllerTest : public ::testing::Test {
    protected:
        // Fills the screen before it is pushed, so the values are there when its view comes up.
        // Passing nullopt leaves emiBankObj unset, which is not the same as a bank without usable
        // plans. A second call in one test pushes its screen on top of the first.
        std::shared_ptr<EMIPlanViewController> open(const std::optional<std::string>& bank = harbour)
        {
            auto screen = std::dynamic_pointer_cast<EMIPlanViewController>(
                Constants::getStoryboardInstance()->instantiateViewController("EMIPlanViewController"));
            // The save-card switch arrives as the text yes, not as a boolean; the test of Next
            // expects it to count as true.
            screen->payment = testing::ModesHarness::payment(CardHarness::reply(R"("enable_save_card":"yes")"));
            screen->payableAmount = 10000;
            screen->paymentMode = "emi";
            screen->paymentCallback = std::make_shared<testing::RecordingCallBack>();
            if (bank)
                screen->emiBankObj = Json::parse(*bank);
            harness.base.push(screen);
            ScreenDriver::layout(*screen);
            return screen;
        }
        // Scrolls first so that the table has a cell for the row. The result is null when there is
        // no cell or it is of another class. Fetch it again after a change rather than keep it, as
        // table views may reuse cells.
        static std::shared_ptr<ListCustomCell> row(EMIPlanViewController& screen, int index)
        {
            auto& table = *screen.tblPlan.lock();
            table.scrollToRow(IndexPath::forRow(index));
            return std::dynamic_pointer_cast<ListCustomCell>(table.cellForRow(IndexPath::forRow(index)));
        }
        static std::string text(const std::weak_ptr<platform::Label>& label) { return label.lock()->text().value_or(""); }

        CardHarness harness;
    };

    // The total is the instalment times the tenure with two decimals: 3400.50 * 3 = 10201.50. An
    // amount of 1,200.00 is shown as given but does not count as a number because of its comma, so
    // its total is 0.00.
    TEST_F(EMIPlanViewControllerTest, RowsShowEachPlanAndWhatItCostsInAll)
    {
        const auto screen = open();
        EXPECT_EQ(text(screen->lblBank), "Bank: Harbour Bank");
        EXPECT_EQ(text(screen->lblTotalPayable), "");
        // The bare string gets a row too, so a row number is also the index into emis.
        ASSERT_EQ(screen->tblPlan.lock()->numberOfRows(0), 4);
        const struct {
            const char* title;
            const char* instalment;
            const char* total;
        } rows[] = {
            { "3 months EMI @13.00%", "3400.50", "10201.50" },
            // Numbers where texts belong count as nothing.
            { "6 months EMI @%", "", "0.00" },
            { "9 months @14.00%", "1,200.00", "0.00" },
            { " @%", "", "0.00" },
        };
        for (int i = 0; i < 4; ++i) {
            const auto cell = row(*screen, i);
            ASSERT_TRUE(cell) << i;
            EXPECT_EQ(text(cell->lblPlanTitle), rows[i].title);
            EXPECT_EQ(text(cell->lblInstallments), rows[i].instalment);
            EXPECT_EQ(text(cell->lblTotalCost), rows[i].total);
        }
        // A text where the list of plans belongs must not keep the screen from opening; with no
        // name either, the bank line is the prefix alone. With no bank at all the table is empty.
        EXPECT_EQ(text(open(R"({"emis":"none"})")->lblBank), "Bank: ");
        EXPECT_EQ(open(std::nullopt)->tblPlan.lock()->numberOfRows(0), 0);
    }

    TEST_F(EMIPlanViewControllerTest, OnePlanIsMarkedAtATime)
    {
        const auto screen = open();
        auto& table = *screen->tblPlan.lock();
        // Row 2 goes first so that choosing row 0 has a mark to take away. The mark is checked as
        // not white, which leaves its exact colour open.
        ASSERT_TRUE(ControlDriver::selectRow(table, IndexPath::forRow(2)));
        ASSERT_TRUE(ControlDriver::selectRow(table, IndexPath::forRow(0)));
        EXPECT_EQ(screen->selectedIndex, 0);
        EXPECT_NE(row(*screen, 0)->backgroundColor(), platform::Color::white());
        EXPECT_EQ(row(*screen, 2)->backgroundColor(), platform::Color::white());
        EXPECT_EQ(text(screen->lblTotalPayable), "Total Payable: 10201.50");
    }

    TEST_F(EMIPlanViewControllerTest, TheMarkedPlanIsTheSelectedRowToAssistiveTechnologies)
    {
        const auto screen = open();
        auto& table = *screen->tblPlan.lock();
        const struct {
            int chosen;
        } steps[] = { { 2 }, { 0 }, { 1 } };
        // Each choice is checked on the three plans, so a row that kept its selection from the
        // step before would be caught.
        for (const auto& step : steps) {
            ASSERT_TRUE(ControlDriver::selectRow(table, IndexPath::forRow(step.chosen)));
            for (int index = 0; index < 3; ++index) {
                const auto seen = testing::AccessibleSeen::of(*row(*screen, index));
                EXPECT_EQ(seen.role, QAccessible::ListItem);
                EXPECT_EQ(seen.selected, index == step.chosen) << "row " << index << " after choosing " << step.chosen;
            }
        }
    }

    TEST_F(EMIPlanViewControllerTest, SpaceOnAPlanTellsAScreenReaderAtOnceWhichPlanIsChosen)
    {
        const auto screen = open();
        std::vector<std::string> names;
        for (int index = 0; index < 3; ++index)
            names.push_back(testing::AccessibleSeen::of(*row(*screen, index)).name);
        platform::testing::AccessibilityEvents events;
        const struct {
            int chosen;
            // The first choice changes one row. The second changes two, as plan 0 loses the mark
            // when plan 2 gets it.
            std::vector<std::string> told;
        } steps[] = { { 0, { names[0] } }, { 2, { names[0], names[2] } } }; // in order of their names
        for (const auto& step : steps) {
            events.clear();
            const auto plan = row(*screen, step.chosen);
            ASSERT_TRUE(plan->takeKeyboardFocus());
            platform::testing::InputDriver::key(*plan, Qt::Key_Space);
            ASSERT_EQ(screen->selectedIndex, step.chosen);
            // The order in which rows report is left open, so each list is sorted before it is
            // compared. The loop variable is a copy because the elements of a braced list are
            // const and cannot be sorted in place.
            for (auto told : { events.selectionChanges(), events.checkChanges() }) {
                std::sort(told.begin(), told.end());
                EXPECT_EQ(told, step.told) << "the plan chosen before and the plan chosen now";
            }
            for (int index = 0; index < 3; ++index) {
                const auto seen = testing::AccessibleSeen::of(*row(*screen, index));
                EXPECT_TRUE(seen.checkable) << "plan " << index;
                EXPECT_EQ(seen.checked, index == step.chosen) << "plan " << index;
            }
        }
    }

    TEST_F(EMIPlanViewControllerTest, NextAsksForAPlanThenOpensCardEntryWithIt)
    {
        const auto screen = open();
        ASSERT_TRUE(ControlDriver::tap(*screen->btnNext.lock()));
        EXPECT_EQ(testing::ModesHarness::toastText(), stringConstants::emiPlan);
        EXPECT_EQ(harness.base.top(), screen);

        ControlDriver::selectRow(*screen->tblPlan.lock(), IndexPath::forRow(0));
        ASSERT_TRUE(ControlDriver::tap(*screen->btnNext.lock()));
        harness.base.time->runUntilIdle();
        const auto card = harness.base.topAs<CardView>();
        ASSERT_TRUE(card);
        // An instalment payment counts as a credit card one, so isEmi and isCredit are both set.
        EXPECT_TRUE(card->isEmi);
        EXPECT_TRUE(card->isCredit);
        EXPECT_FALSE(card->isDebit);
        EXPECT_FALSE(card->isDiscount);
        EXPECT_TRUE(card->isSaveCard);
        EXPECT_EQ(card->payableAmount, 10000);
        EXPECT_EQ(card->paymentMode, "emi");
        EXPECT_EQ(card->paymentCallback, screen->paymentCallback);
        EXPECT_EQ(card->publicKey, CardHarness::keys().publicKeyBase64());
        // The entry keeps its fields in order, but the bank's HBCC takes the place of its own OLD.
        EXPECT_EQ(card->emiBankObjString, R"({"description":"3 months EMI","rate_of_interest":"13.00",)"
                                          R"("emi_amount":"3400.50","emi_tenure":"3","bank_code":"HBCC"})");

        // Back from card entry the plan stays marked; Next opens a new card entry with the same plan.
        card->btnChangePlan(nullptr);
        harness.base.time->runUntilIdle();
        EXPECT_EQ(screen->selectedIndex, 0);
        EXPECT_EQ(text(screen->lblTotalPayable), "Total Payable: 10201.50");
        // The countdown is one label shared by the screens, so the plan screen has to take it back
        // when it is uncovered.
        EXPECT_EQ(TimeProgress::timeProgress().getTimerLabel(*screen->view())->superview(), screen->viewOfPayAmount.lock().get());
        ControlDriver::tap(*screen->btnNext.lock());
        harness.base.time->runUntilIdle();
        const auto again = harness.base.topAs<CardView>();
        ASSERT_TRUE(again);
        EXPECT_NE(again, card);
        EXPECT_EQ(again->emiBankObjString, card->emiBankObjString);
    }

    TEST_F(EMIPlanViewControllerTest, ThePlanTextWithoutABankCodeOrWithoutAPlan)
    {
        // When the bank has no code, the plan's own OLD is removed rather than sent in its place.
        const auto withoutCode = open(R"({"emis":[{"emi_tenure":"3","bank_code":"OLD"}]})");
        ControlDriver::selectRow(*withoutCode->tblPlan.lock(), IndexPath::forRow(0));
        withoutCode->btnnext(nullptr);
        harness.base.time->runUntilIdle();
        ASSERT_TRUE(harness.base.topAs<CardView>());
        EXPECT_EQ(harness.base.topAs<CardView>()->emiBankObjString, R"({"emi_tenure":"3"})");

        const auto notAPlan = open();
        // Row 3 is the bare string. It can be chosen and Next still opens card entry, but the plan
        // text is empty, in line with notPrettyString giving nullopt for a text value.
        ControlDriver::selectRow(*notAPlan->tblPlan.lock(), IndexPath::forRow(3));
        notAPlan->btnnext(nullptr);
        harness.base.time->runUntilIdle();
        ASSERT_TRUE(harness.base.topAs<CardView>());
        EXPECT_EQ(harness.base.topAs<CardView>()->emiBankObjString, "");
        EXPECT_EQ(EMIPlanViewController::notPrettyString(Json("text")), std::nullopt);
    }

    TEST_F(EMIPlanViewControllerTest, AmountsAndThePlanTextHaveAPointInACommaDecimalLocale)
    {
        // Made before the screen opens and kept to the end of the test, so amounts are both read
        // and written under it. A machine without such a locale skips the test.
        const platform::testing::CommaDecimalLocale comma;
        if (!comma.isSet())
            GTEST_SKIP() << comma.whyNot();
        // processing_fee is a number, not a text, so the plan text has to format it: 99.5 and not
        // 99,5. The instalment shows the reading side: if 169.95 were cut at the point, three
        // months would cost 507.00 instead of 509.85.
        const auto screen = open(R"({"bank_code":"HBCC","emis":[{"description":"3 months EMI","rate_of_interest":"13.00",)"
                                 R"("emi_amount":"169.95","emi_tenure":"3","processing_fee":99.5}]})");
        EXPECT_EQ(text(row(*screen, 0)->lblInstallments), "169.95");
        EXPECT_EQ(text(row(*screen, 0)->lblTotalCost), "509.85");
        ASSERT_TRUE(ControlDriver::selectRow(*screen->tblPlan.lock(), IndexPath::forRow(0)));
        EXPECT_EQ(text(screen->lblTotalPayable), "Total Payable: 509.85");
        EXPECT_EQ(text(screen->lblTotalAmount), "\u20B910000.0");
        screen->btnnext(nullptr);
        harness.base.time->runUntilIdle();
        ASSERT_TRUE(harness.base.topAs<CardView>());
        EXPECT_EQ(harness.base.topAs<CardView>()->emiBankObjString,
            R"({"description":"3 months EMI","rate_of_interest":"13.00","emi_amount":"169.95","emi_tenure":"3",)"
            R"("processing_fee":99.5,"bank_code":"HBCC"})");
    }

    TEST_F(EMIPlanViewControllerTest, TheBarHoldsOnlyCancelOnNoColourUnderAGradientAsTallAsThePanel)
    {
        const auto screen = open();
        // Shown again after card entry, built again: the same as the first time.
        screen->btnnext(nullptr);
        // The Next before this has no plan to take and stays on the screen; with row 0 chosen, the
        // one after it opens card entry. The pop then makes the plan screen appear a second time.
        screen->didSelectRowAt(*screen->tblPlan.lock(), IndexPath::forRow(0));
        screen->btnnext(nullptr);
        harness.base.time->runUntilIdle();
        harness.base.checkout->popViewController(false);
        harness.base.time->runUntilIdle();
        const auto bar = screen->viewOfCancel.lock();
        EXPECT_EQ(bar->backgroundColor(), platform::Color::clear());
        // Counts the gradients among the bar's layers: a second appearance must not add to the
        // first one's layer, or two would be stacked.
        std::vector<std::shared_ptr<platform::GradientLayer>> gradients;
        for (const auto& layer : bar->layer().sublayers())
            if (const auto gradient = std::dynamic_pointer_cast<platform::GradientLayer>(layer))
                gradients.push_back(gradient);
        ASSERT_EQ(gradients.size(), 1U);
        EXPECT_EQ(gradients[0]->frame(), platform::Rect(0, 0, screen->view()->frame().width(), 95));
        EXPECT_EQ(gradients[0]->colors(), (std::vector<platform::Color> { Color::buttonStartColor, Color::buttonEndColor }));
        // Cancel alone is in the bar, raised; no separator line. Next stands beside the bar on its own colour.
        EXPECT_EQ(bar->subviews(), (std::vector<std::shared_ptr<platform::View>> { screen->btnCancel.lock() }));
        EXPECT_EQ(screen->lblLine.lock(), nullptr);
        const auto next = screen->btnNext.lock();
        EXPECT_NE(next->superview(), bar.get());
        EXPECT_EQ(next->backgroundColor(), Color::buttonEndColor);
        EXPECT_EQ(next->frame().minY(), bar->frame().minY());
        EXPECT_GE(next->frame().minX(), bar->frame().maxX());
        EXPECT_TRUE(ControlDriver::tap(*screen->btnCancel.lock()));
    }

    TEST_F(EMIPlanViewControllerTest, ChromeAndTheWaysBack)
    {
        const auto screen = open();
        EXPECT_EQ(screen->btnNext.lock()->backgroundColor(), Color::buttonEndColor);
        EXPECT_EQ(screen->btnChangeBankButton.lock()->titleColor(platform::ControlState::normal), Color::endColor);
        EXPECT_EQ(text(screen->lblTotalAmount), "\u20B910000.0");
        // Without an amount the total reads 0.
        screen->payableAmount.reset();
        // This call also writes the total line again, which is how the cleared amount gets shown.
        screen->createGradientLayer();
        EXPECT_EQ(text(screen->lblTotalAmount), "\u20B90.0");
        // Changing the bank reaches the root without running the clock, while the back button
        // below is given time to finish first.
        ASSERT_TRUE(ControlDriver::tap(*screen->btnChangeBankButton.lock()));
        EXPECT_EQ(harness.base.top(), harness.base.root);
        const auto second = open();
        second->btnBackNav(nullptr);
        harness.base.time->runUntilIdle();
        EXPECT_EQ(harness.base.top(), harness.base.root);
    }

} // namespace
} // namespace tarnwick
