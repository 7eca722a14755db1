/*
 * Drives the screen that asks why the customer wants to cancel, presented over a running checkout.
 * The session's data supplies the reasons, a tap on a row chooses one, and abort then checks the
 * choice, asks for confirmation and reports the result to the callback. Leaving by continue or
 * Escape closes the screen without a report. Tests read the results from three places: the rows
 * and the text box on the screen, the toast or alert shown, and the reports recorded by the
 * callback.
 */
#include "checkout/session/FeedbackViewController.h"

#include "../AccessibleSeen.h"
#include "SessionTestSupport.h"
#include "checkout/kit/viewOfShadow.h"
#include "checkout/session/FeedbackOptionCell.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ToastView.h"
#include "platform/ui/Window.h"
#include "platform/testing/InputDriver.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::Json;
    using platform::testing::InputDriver;
    using platform::testing::ScreenDriver;
    using testing::CheckoutHarness;

    // Holds one screen and one recording callback for each test. present shows the current screen,
    // so a test that needs another one puts a new object into screen before calling present again.
    class FeedbackTest : public ::testing::Test {
    protected:
        // The checkout has to be up first, because present shows the reason screen on top of it.
        void SetUp() override { harness.presentCheckout(); }

        // Presents the reason screen over the checkout for a session whose `data` is `sessionData`.
        void present(const std::string& sessionData = R"({"cancellation_reasons":"[\"Too costly\",\"Slow\"]"})")
        {
            auto record = CheckoutHarness::payment();
            // The session data is inserted as it is and must be the text of a JSON object; the
            // parse result is used without a check.
            record->payment_data = *Json::parse(R"({"status":true,"data":)" + sessionData + "}");
            screen->payment = record;
            screen->kovCallBack = root;
            screen->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
            harness.checkout->present(screen, true);
            // Lays the screen out at once, so that the table's cells and the height constraint can
            // be read straight after present.
            ScreenDriver::layout(*screen);
        }
        platform::TableView& table() const { return *screen->tblOptions.lock(); }
        std::vector<std::string> rows() const
        {
            std::vector<std::string> names;
            for (int row = 0; row < table().numberOfRows(0); ++row) {
                const auto cell = std::dynamic_pointer_cast<FeedbackOptionCell>(table().cellForRow(IndexPath { 0, row }));
                // A row without the expected cell gets a placeholder, so the list keeps its length
                // and the failure message shows which row is wrong.
                names.push_back(cell ? cell->lblOptionName.lock()->text().value_or("") : "<no cell>");
            }
            return names;
        }
        void choose(int row)
        {
            table().tapRow(IndexPath { 0, row });
            // Lets the work started by the tap finish, so that the callers read the settled height
            // and visibility.
            harness.time->runUntilIdle();
        }
        // Writes to the field directly and works even while the box is closed.
        void type(const std::string& text) { screen->txtDescribe.lock()->setText(text); }
        void abort() { screen->abortButton.lock()->sendActions(platform::ControlEvent::touchUpInside); }
        std::string toast() const
        {
            const auto shown = ScreenDriver::currentToast();
            return shown ? shown->message() : "<none>";
        }
        double describeHeight() const { return screen->heightOfDescribeView.lock()->constant(); }
        // Compares with the current screen, so a different screen over the checkout does not
        // count.
        bool isPresented() const { return harness.checkout->presentedViewController() == screen; }

        CheckoutHarness harness;
        std::shared_ptr<testing::RecordingCallBack> root = std::make_shared<testing::RecordingCallBack>();
        std::shared_ptr<FeedbackViewController> screen = std::make_shared<FeedbackViewController>();
    };

    TEST_F(FeedbackTest, ListsTheGatewaysReasonsThenAnyOtherReason)
    {
        // The gateway sends the reasons as a text that itself contains a JSON array. Entries that
        // are not text, such as the 7, are left out. A real array, an object in the text, broken
        // JSON or no reasons at all leave only the fixed last row, so the customer can still give
        // a reason.
        const struct {
            std::string sessionData;
            std::vector<std::string> rows;
        } cases[] = {
            { R"({"cancellation_reasons":"[\"Too costly\",7,\"Slow\",\"Changed mind\"]"})",
                { "Too costly", "Slow", "Changed mind", "Any other reason" } },
            { R"({"cancellation_reasons":["Too costly"]})", { "Any other reason" } },
            { R"({"cancellation_reasons":"{\"a\":\"b\"}"})", { "Any other reason" } },
            { R"({"cancellation_reasons":"not json"})", { "Any other reason" } },
            { R"({})", { "Any other reason" } },
        };
        for (const auto& c : cases) {
            screen = std::make_shared<FeedbackViewController>();
            present(c.sessionData);
            EXPECT_EQ(rows(), c.rows) << c.sessionData;
            // Closes without animation, so that the checkout is free to present the next case's
            // screen.
            harness.checkout->dismiss(false);
        }
    }

    TEST_F(FeedbackTest, AnyOtherReasonOpensTheBoxAndAnotherRowClosesItKeepingTheText)
    {
        present();
        EXPECT_EQ(describeHeight(), 0);
        EXPECT_TRUE(screen->viewOfDescribe.lock()->isHidden());
        // Row 2 is the fixed last row, after the two reasons of the default session.
        choose(2);
        EXPECT_EQ(describeHeight(), 90);
        EXPECT_FALSE(screen->viewOfDescribe.lock()->isHidden());
        type("typed");
        choose(0);
        EXPECT_EQ(describeHeight(), 0);
        EXPECT_TRUE(screen->viewOfDescribe.lock()->isHidden());
        // Closing the box only hides it; the text is still there if the customer comes back to
        // this row.
        EXPECT_EQ(screen->txtDescribe.lock()->text(), "typed");
    }

    TEST_F(FeedbackTest, TheChosenRowShowsTheSelectedRadio)
    {
        // Two rows carry the same text. Choosing row 2 marks row 0 as well but not "Other", so the
        // rows are matched by their reason and not by their number.
        present(R"({"cancellation_reasons":"[\"Slow\",\"Other\",\"Slow\"]"})");
        choose(2);
        for (const auto& [row, image] : { std::pair { 0, "radioSelect" }, { 1, "radioUnselect" }, { 2, "radioSelect" },
                 { 3, "radioUnselect" } }) {
            const auto cell = std::dynamic_pointer_cast<FeedbackOptionCell>(table().cellForRow(IndexPath { 0, row }));
            EXPECT_EQ(cell->imgOption.lock()->image(), platform::Image::named(image)) << row;
        }
    }

    TEST_F(FeedbackTest, ReasonsAreRadioButtonsAndTheChosenOneIsChecked)
    {
        present();
        // The steps build on each other on one screen: the second choice has to uncheck row 1 as
        // well as check row 2.
        const struct {
            int chosen; // -1: none yet
            std::vector<bool> checked;
        } steps[] = { { -1, { false, false, false } }, { 1, { false, true, false } }, { 2, { false, false, true } } };
        const std::vector<std::string> names { "Too costly", "Slow", "Any other reason" };
        for (const auto& step : steps) {
            if (step.chosen >= 0)
                choose(step.chosen);
            for (int row = 0; row < 3; ++row) {
                const auto cell = table().cellForRow(IndexPath { 0, row });
                ASSERT_NE(cell, nullptr);
                const auto seen = testing::AccessibleSeen::of(*cell);
                EXPECT_EQ(seen.role, QAccessible::RadioButton) << row;
                EXPECT_EQ(seen.name, names[static_cast<std::size_t>(row)]);
                EXPECT_TRUE(seen.checkable) << row;
                EXPECT_EQ(seen.checked, step.checked[static_cast<std::size_t>(row)]) << row << " after choosing " << step.chosen;
            }
        }
    }

    TEST_F(FeedbackTest, TheQuestionIsADialogNamedByIt)
    {
        present();
        const auto seen = testing::AccessibleSeen::of(*screen->viewOfBg.lock());
        EXPECT_EQ(seen.role, QAccessible::Dialog);
        EXPECT_EQ(seen.name, "Why do you want to cancel?");
    }

    TEST_F(FeedbackTest, AbortAsksForAReasonFirst)
    {
        // Abort passes two checks in order: a row must be chosen, and for the last row the box
        // must not be empty. Only then does the question appear.
        present();
        abort();
        EXPECT_EQ(toast(), "Please select cancellation reason");
        choose(2);
        abort();
        EXPECT_EQ(toast(), "Please enter cancellation reason");
        EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr);
        // Blanks count as a reason, since the text is not trimmed before the check.
        type("   ");
        abort();
        ASSERT_NE(ScreenDriver::presentedAlert(), nullptr);
        EXPECT_EQ(ScreenDriver::presentedAlert()->alertTitle(), "Do you really want to cancel the transaction?");
        // The question alone reports nothing; a report needs its OK.
        EXPECT_TRUE(root->reports.empty());
    }

    TEST_F(FeedbackTest, OkReportsTheReasonAsExactJsonAndCloses)
    {
        // The report is compared as text, including the blank after each colon. In the second case
        // quotes, the backslash and the line break have to be escaped, while the Ü stays as it is.
        const struct {
            int row;
            std::string typed;
            std::string data;
        } cases[] = {
            { 1, "", R"({"Error": "user canceled","Reason": "Slow"})" },
            { 2, "say \"no\" \\ twice\nÜber", "{\"Error\": \"user canceled\",\"Reason\": \"say \\\"no\\\" \\\\ twice\\nÜber\"}" },
        };
        for (const auto& c : cases) {
            // The callback is shared by the cases, so the earlier report has to go before the
            // count of 1 means anything.
            root->reports.clear();
            screen = std::make_shared<FeedbackViewController>();
            present(R"({"cancellation_reasons":"[\"Too costly\",\"Slow\"]"})");
            choose(c.row);
            type(c.typed);
            abort();
            ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
            ASSERT_EQ(root->reports.size(), 1U);
            EXPECT_EQ(root->reports[0].data, c.data);
            EXPECT_EQ(root->reports[0].status, StaticDataModel::TXN_USERCANCELLED_CODE);
            const auto parsed = Json::parse(root->reports[0].data);
            ASSERT_TRUE(parsed);
            // Parsing the report gives back exactly what was typed, so the escaping loses nothing.
            // The first case chose a listed reason, and its text is expected instead.
            EXPECT_EQ((*parsed)["Reason"], Json(c.row == 2 ? c.typed : "Slow"));
            EXPECT_FALSE(isPresented());
        }
    }

    TEST_F(FeedbackTest, EachAbortReadsTheBoxAsItIsNow)
    {
        present();
        choose(2);
        type("first thought");
        abort();
        // Cancel closes only the question; the reason screen stays and can be used again.
        ASSERT_TRUE(ScreenDriver::tapAlertAction("Cancel"));
        EXPECT_TRUE(isPresented());
        type("second thought");
        abort();
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        ASSERT_EQ(root->reports.size(), 1U);
        // The text of the first attempt must not be kept: the report carries what the box held at
        // the second abort.
        EXPECT_EQ((*Json::parse(root->reports[0].data))["Reason"], Json("second thought"));
    }

    TEST_F(FeedbackTest, ContinueAndOkWithoutACallbackOnlyClose)
    {
        present();
        screen->continueButton.lock()->sendActions(platform::ControlEvent::touchUpInside);
        EXPECT_FALSE(isPresented());

        screen = std::make_shared<FeedbackViewController>();
        present();
        // Cleared after present, because present sets the callback itself. Confirming must then
        // still close the screen.
        screen->kovCallBack = nullptr;
        choose(0);
        abort();
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        EXPECT_FALSE(isPresented());
        // Covers both halves of the test: continue closed the first screen while the callback was
        // set, and that brought no report either.
        EXPECT_TRUE(root->reports.empty());
    }

    TEST_F(FeedbackTest, EscapeTakesTheRoadOfContinue)
    {
        present();
        // The result has to be true, which says that the window found something to handle the key.
        EXPECT_TRUE(platform::Application::shared().keyWindow()->performEscape());
        EXPECT_FALSE(isPresented());
        EXPECT_TRUE(root->reports.empty()) << "the customer pays on";
    }

    TEST_F(FeedbackTest, TheQuestionStartsOnContinue)
    {
        harness.time->runUntilIdle();
        // Qt gives the keyboard focus only within an active window, so the window is activated and
        // its events are processed before the screen is presented.
        harness.hostRoot->view()->widget()->window()->activateWindow();
        QCoreApplication::processEvents();
        present();
        harness.time->runUntilIdle();
        EXPECT_EQ(InputDriver::focusedView(), screen->continueButton.lock());
    }

    TEST_F(FeedbackTest, OnlyListsTallerThanTheCardScroll)
    {
        // The fixed last row counts too. Four reasons make five rows, 5 * 44 = 220, which just
        // fits; five reasons make six rows, 6 * 44 = 264, and the table has to scroll.
        const struct {
            std::string sessionData;
            bool scrolls;
        } cases[] = {
            { R"({"cancellation_reasons":"[\"1\",\"2\",\"3\",\"4\"]"})", false }, // five rows of 44: exactly 220
            { R"({"cancellation_reasons":"[\"1\",\"2\",\"3\",\"4\",\"5\"]"})", true },
        };
        for (const auto& c : cases) {
            screen = std::make_shared<FeedbackViewController>();
            present(c.sessionData);
            EXPECT_EQ(table().isScrollEnabled(), c.scrolls) << c.sessionData;
            harness.checkout->dismiss(false);
        }
    }

} // namespace
} // namespace tarnwick
