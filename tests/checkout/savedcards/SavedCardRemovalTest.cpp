/*
 * Drives the removal of a saved card from the tap on a row's remove button, through the question
 * and the request to the gateway, to the reply, and checks what is left of the list, the layout
 * and the keyboard focus. A test opens the screen, starts a removal with removeRow, looks at the
 * state while the request is out, then hands in the answer with reply. The payment record holds
 * the cards and can outlive the screen, so cardIds reads the record and not the rows. A test that
 * opens several screens pops the stack back to the root between them.
 */
#include "../AccessibleSeen.h"
#include "SavedCardsTestSupport.h"
#include "platform/net/HttpResponse.h"
#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Toast.h"

#include <Qt>

#include <algorithm>

namespace tarnwick {
namespace {

    using platform::HttpResponse;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::ModesHarness;
    using testing::SavedCardsTest;

    // Adds the removal steps to the shared fixture. removeRow and reply return false instead of
    // failing by themselves, so a test wraps them in ASSERT_TRUE and stops at the line where the
    // step went wrong.
    class SavedCardRemovalTest : public SavedCardsTest {
    protected:
        // Taps the remove button of `row` and answers the confirmation with `answer`.
        bool removeRow(int index, const std::string& answer = "OK")
        {
            // Fetching the row scrolls to it first. A missing row, a tap that is not taken, or a
            // question with another title or with a message counts as a failed step.
            const auto cell = row(index);
            if (!cell || !ControlDriver::tap(*cell->btnDeleteCard.lock()))
                return false;
            const auto alert = ScreenDriver::presentedAlert();
            if (!alert || alert->alertTitle() != "Do you really want to remove card?" || alert->message() != "")
                return false;
            // True means that the action was tapped, not that a card went: removeRow(1, "Cancel")
            // is true as well and sends no request.
            return ScreenDriver::tapAlertAction(answer);
        }
        std::vector<std::string> cardIds() const
        {
            // The ids come in list order and as text, so 9001, given as a number, and "9002",
            // given as text, can be compared in the same way.
            std::vector<std::string> ids;
            for (const auto& card : payment->savedCards)
                ids.push_back(card["saved_card_id"].string());
            return ids;
        }
        std::size_t removalRequests() const
        {
            std::size_t count = 0;
            // The comparison yields a bool, so a request to the removal address adds 1 and another
            // request adds 0.
            for (const auto& request : harness.network.http().requests())
                count += request.url.text().find("/webservice/deleteSavedCard") != std::string::npos;
            return count;
        }
        bool reply(const HttpResponse& response)
        {
            const bool answered = harness.network.http().answer(response, "/webservice/deleteSavedCard");
            // Runs the pending work before returning, so that the screen has dealt with the answer
            // when the caller looks. One call answers one request; with two removals out, two
            // calls are needed.
            harness.time->runUntilIdle();
            return answered;
        }
        using Ids = std::vector<std::string>;
    };

    TEST_F(SavedCardRemovalTest, TheConfirmedRemovalPostsTheCardsIdToTheGatewayOfTheRecordsMode)
    {
        open();
        ASSERT_TRUE(removeRow(1, "Cancel"));
        EXPECT_EQ(removalRequests(), 0U);
        // Without a connection the tap leads straight to the toast and no question is asked. That
        // is why the button is tapped directly here: removeRow would fail for want of an alert.
        harness.network.setReachable(false);
        ASSERT_TRUE(ControlDriver::tap(*row(0)->btnDeleteCard.lock()));
        EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr);
        EXPECT_EQ(ModesHarness::toastText(), "No Internet Connection!");
        harness.network.setReachable(true);

        ASSERT_TRUE(removeRow(1));
        EXPECT_TRUE(screen->actIndi->isAnimating());
        // One request in total shows that opening the screen, the cancelled question and the tap
        // without a connection sent none. Row 1 is the card 9002, which is the id expected in the
        // body.
        const auto requests = harness.network.http().requests();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].url.text(), ModesHarness::testBase + "/webservice/deleteSavedCard");
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].body, "access_key=AK-7&saved_card_id=9002");
        EXPECT_EQ(requests[0].value("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        EXPECT_EQ(requests[0].value("Accept"), "application/json; charset=utf-8");
        ASSERT_TRUE(reply(HttpResponse::answer(200, R"({"status":1})")));
        EXPECT_FALSE(screen->actIndi->isAnimating());

        harness.checkout->popToRootViewController(false);
        open();
        // The mode changes on the record after the screen has opened, and the request still goes
        // to the live address. The address must therefore be chosen when the removal is sent, not
        // when the screen is set up.
        payment->mode = "live";
        ASSERT_TRUE(removeRow(2));
        EXPECT_EQ(harness.network.http().requests().back().url.text(), ModesHarness::liveBase + "/webservice/deleteSavedCard");
    }

    TEST_F(SavedCardRemovalTest, OnlyStatusOneRemovesTheCardAndAnyOtherReplyShowsTheFailure)
    {
        // Only the number 1 as the status of a top-level object removes the card. The text "1",
        // the value true, an object inside an array, a bare 1 and a body that is not JSON are all
        // failures, whatever the HTTP code says.
        const struct {
            std::string name;
            HttpResponse response;
            bool removed;
        } cases[] = {
            { "removed", HttpResponse::answer(200, R"({"status":1,"msg":"Card deleted"})"), true },
            { "status as text", HttpResponse::answer(200, R"({"status":"1"})"), false },
            { "status true", HttpResponse::answer(200, R"({"status":true})"), false },
            { "refused", HttpResponse::answer(200, R"({"status":0,"msg":"Card not found"})"), false },
            { "no status", HttpResponse::answer(200, "{}"), false },
            { "HTML page", HttpResponse::answer(500, "<html><body>Internal Server Error</body></html>"), false },
            { "array", HttpResponse::answer(200, R"([{"status":1}])"), false },
            { "bare number", HttpResponse::answer(200, "1"), false },
            { "bare text", HttpResponse::answer(200, R"("ok")"), false },
            { "empty body", HttpResponse::answer(200, ""), false },
            { "transport error", HttpResponse::failure("The network connection was lost."), false },
        };
        for (const auto& c : cases) {
            open(threeCards, twoCodes);
            screen->discountCode = "BOOKS10";
            ControlDriver::type(cvvField(), "12");
            ASSERT_TRUE(removeRow(2)) << c.name;
            // The discount code is dropped once the removal is confirmed, before the reply is in,
            // so it is gone even in the cases where the card stays.
            EXPECT_EQ(screen->discountCode, "") << c.name;
            ASSERT_TRUE(reply(c.response)) << c.name;
            EXPECT_FALSE(screen->actIndi->isAnimating()) << c.name;
            if (c.removed) {
                EXPECT_EQ(cardIds(), (Ids { "9001", "9002" })) << c.name;
                // The screen keeps one flag for each card, so the flags go from three to two
                // together with the list and the rows.
                EXPECT_EQ(screen->cvvSelectedFlag.size(), 2U);
                EXPECT_EQ(table().numberOfRows(0), 2);
                EXPECT_EQ(screen->heightOfTbl.lock()->constant(), 136);
                // The frame has to follow the constraint: both are 136 for the two rows left,
                // which shows that the table was laid out again.
                EXPECT_EQ(table().frame().height(), 136);
                EXPECT_EQ(ModesHarness::toastText(), std::nullopt) << c.name;
            } else {
                EXPECT_EQ(cardIds(), (Ids { "9001", "9002", "9003" })) << c.name;
                EXPECT_EQ(screen->cvvSelectedFlag.size(), 3U);
                EXPECT_EQ(ModesHarness::toastText(), "Unable to delete card") << c.name;
            }
            // A toast left standing would let the next failure case pass on the message of this
            // one.
            platform::Toast::hide(*screen->view());
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(SavedCardRemovalTest, RepliesRemoveTheCardTheyAreAboutWhateverHappenedToTheListMeanwhile)
    {
        open();
        // Both removals go out before a reply comes in, so the list still has three cards and row
        // 1 is still 9002.
        ASSERT_TRUE(removeRow(0));
        ASSERT_TRUE(removeRow(1));
        // The same card once more while its removal is out: no second request.
        ASSERT_TRUE(removeRow(1));
        EXPECT_EQ(removalRequests(), 2U);
        EXPECT_TRUE(screen->actIndi->isAnimating());
        // The first reply is about 9001. It moves 9002 from row 1 to row 0, so a second reply that
        // went by the old row number would take 9003 out instead of 9002.
        ASSERT_TRUE(reply(HttpResponse::answer(200, R"({"status":1})")));
        EXPECT_EQ(cardIds(), (Ids { "9002", "9003" }));
        // One removal is still out, so the indicator runs on; it stops with the last reply.
        EXPECT_TRUE(screen->actIndi->isAnimating());
        ASSERT_TRUE(reply(HttpResponse::answer(200, R"({"status":1})")));
        EXPECT_EQ(cardIds(), Ids { "9003" });
        EXPECT_FALSE(screen->actIndi->isAnimating());
        // The selection must not stay on a card that is gone, so it ends up on the one card left.
        EXPECT_EQ(screen->selectedSaveCardId, "9003");

        // A reply about a card that has gone already changes nothing.
        screen->callBackFromDeleteCardsAPI(R"({"status":1})", "9002");
        EXPECT_EQ(cardIds(), Ids { "9003" });
    }

    TEST_F(SavedCardRemovalTest, RemovingTheOnlyCardShowsTheEmptyStateAndPayHasNothingToPay)
    {
        open(R"([{"saved_card_id":77,"saved_card_number":"4111 XXXX","card_type":"visa"}])");
        // The typed CVV gives the removal something to clear: selectedCVV has to be empty once the
        // card is gone.
        ControlDriver::type(cvvField(), "123");
        ASSERT_TRUE(removeRow(0));
        ASSERT_TRUE(reply(HttpResponse::answer(200, R"({"status":1})")));
        EXPECT_TRUE(payment->savedCards.empty());
        EXPECT_TRUE(screen->cvvSelectedFlag.empty());
        EXPECT_EQ(table().numberOfRows(0), 0);
        // The parts of the empty state change together: the label appears, the background view is
        // hidden, one constraint is switched on and the selected card's view shrinks to 0.
        EXPECT_FALSE(screen->lblNoCardsAvailable->isHidden());
        EXPECT_TRUE(screen->viewOfbg.lock()->isHidden());
        EXPECT_TRUE(screen->topOfCardView->isActive());
        EXPECT_EQ(screen->heightOfSelectedCardView->constant(), 0);
        EXPECT_EQ(screen->selectedCVV, "");
        ASSERT_TRUE(ControlDriver::tap(*screen->btnPay.lock()));
        EXPECT_EQ(ModesHarness::toastText(), "No cards are available");
    }

    // Remove pressed with the keyboard and the question answered OK: once the card is gone, the keyboard is
    // on the row that took its place, or on the last row, or on the screen's first control (its back
    // control) when no card is left. A screen reader, which keeps what it heard of each row, is told the
    // new card of every row that now shows another.
    TEST_F(SavedCardRemovalTest, AfterARemovalTheKeyboardIsOnTheRowThatTookItsPlace)
    {
        using platform::testing::InputDriver;
        const std::string oneCard = R"([{"saved_card_id":9001,"saved_card_number":"4111 XXXX XXXX 1111","card_type":"visa"}])";
        // Removing row 0 moves 5555 up to row 0 and 3782 up to row 1, so two rows change their
        // names. Removing row 2 moves no card, so no name changes and the keyboard goes to row 1,
        // the new last row.
        const struct {
            const char* name;
            // A reference is enough, since threeCards is static and oneCard lives longer than this
            // table.
            const std::string& cards;
            int removed;
            std::optional<int> focusedRow; // nothing: the back control
            std::string focusedCard;
            std::vector<std::string> renamed; // in order of their names
        } cases[] = {
            { "the first of three", threeCards, 0, 0, "5555 XXXX XXXX 4444",
                { "3782 XXXXXX X0005 Remove", "5555 XXXX XXXX 4444 Remove" } },
            { "the middle one", threeCards, 1, 1, "3782 XXXXXX X0005", { "3782 XXXXXX X0005 Remove" } },
            { "the last one", threeCards, 2, 1, "5555 XXXX XXXX 4444", {} },
            { "the only one", oneCard, 0, std::nullopt, "", {} },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            open(c.cards);
            // Reads each row once, so that there is an earlier name for a change to differ from.
            // The loop ends at the first index without a cell.
            for (int index = 0; row(index); ++index)
                testing::AccessibleSeen::of(*row(index));
            // Recording starts after the rows have been read, so the reading itself adds no events
            // to the list.
            platform::testing::AccessibilityEvents events;
            const auto remove = row(c.removed)->btnDeleteCard.lock();
            ASSERT_TRUE(remove->takeKeyboardFocus());
            // Space on the focused button, instead of a tap, makes this a removal by keyboard.
            InputDriver::key(*remove, Qt::Key_Space);
            ASSERT_NE(ScreenDriver::presentedAlert(), nullptr);
            ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
            ASSERT_TRUE(reply(HttpResponse::answer(200, R"({"status":1})")));

            const auto focused = InputDriver::focusedView();
            ASSERT_NE(focused, nullptr) << "the keyboard is somewhere";
            if (c.focusedRow) {
                EXPECT_EQ(focused.get(), row(*c.focusedRow).get());
                EXPECT_EQ(text(row(*c.focusedRow)->lblCardNumber), c.focusedCard);
            } else {
                EXPECT_EQ(focused.get(), screen->navigationItem().leftBarButtonItem()->customView().get());
            }
            auto renamed = events.named(QAccessible::NameChanged, QAccessible::ListItem);
            // Sorted on both sides, so the test does not depend on the order in which the rows
            // announce their new names.
            std::sort(renamed.begin(), renamed.end());
            EXPECT_EQ(renamed, c.renamed);
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(SavedCardRemovalTest, AReplyAfterTheCustomerLeftStillTakesTheCardOutOfTheRecord)
    {
        open();
        ASSERT_TRUE(removeRow(0));
        // Watches the screen without keeping it alive. After the way back and the reset of the
        // fixture's own pointer, whether it has expired tells if something else still holds it.
        std::weak_ptr<SaveCardsViewController> left = screen;
        screen->btnBackNav(nullptr);
        screen.reset();
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), harness.root);
        EXPECT_FALSE(left.expired()) << "the request keeps the screen until its reply";
        ASSERT_TRUE(reply(HttpResponse::answer(200, R"({"status":1})")));
        EXPECT_EQ(cardIds(), (Ids { "9002", "9003" }));
        // Handling the reply must also release the screen; a holder that stayed behind would keep
        // it alive for good.
        EXPECT_TRUE(left.expired());
        EXPECT_TRUE(callback->reports.empty());
    }

} // namespace
} // namespace tarnwick
