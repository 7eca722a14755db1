/*
 * Runs the bank list screen in its two roles, net banking and EMI, against a harness that supplies
 * the network, the clock and the navigation stack. Net banking takes its banks from the payment
 * record when it opens; EMI requests them and has no lists until a usable reply arrives. In both,
 * a grid shows some banks as tiles and a sheet over it holds the searchable rows, and a tap hands
 * the bank to the next screen. Tests therefore open the screen, answer the request if there is
 * one, and lay the screen out before reading cells.
 */
#include "checkout/modes/ListOptionsView.h"

#include "../AccessibleSeen.h"
#include "ModesTestSupport.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/kit/ListCustomCell.h"
#include "checkout/kit/viewOfShadow.h"
#include "checkout/session/WebPaymentViewController.h"
#include "platform/net/HttpResponse.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::HttpResponse;
    using platform::IndexPath;
    using platform::Json;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::ModesHarness;
    using testing::RecordingCallBack;
    using Titles = std::vector<std::string>;

    // Popular net banking gives A and B, and the others C, D and E; the codes are interleaved so
    // that grouping has to be done by rank, not by position. X belongs to another category and F
    // has its rank in capitals, so neither is listed. B carries the odd values: a numeric bank_id
    // and the one image that is a path.
    const std::string banksReply = R"({"public_key":"PK-1","data":{"amount":500,"enable_save_card":1},"bankcodes":{
        "A":{"qz_category":"major","category":"Net Banking","bank_name":"Alder Bank","bank_id":"ALD","image":"NA"},
        "C":{"qz_category":"minor","category":"Net Banking","bank_name":"Bank A","bank_id":"BKA","image":"NA"},
        "X":{"qz_category":"major","category":"Cash Card","bank_name":"Walnut Wallet","bank_id":"WLN","image":"NA"},
        "B":{"qz_category":"major","category":"Net Banking","bank_name":"Birch Bank","bank_id":42,"image":"/logos/b.svg"},
        "D":{"qz_category":"minor","category":"Net Banking","bank_name":"Bank B","bank_id":"BKB","image":"NA"},
        "E":{"qz_category":"minor","category":"Net Banking","bank_name":"City Bank","bank_id":"CTY","image":"NA"},
        "F":{"qz_category":"MAJOR","category":"Net Banking","bank_name":"Fir Bank","bank_id":"FIR","image":"NA"}}})";

    // Builds a JSON array of EMI banks, with Oak names at even positions and Cedar at odd ones, so
    // a search for one word leaves gaps in the numbering. emiBanks(2) gives "Oak Bank 0" with code
    // E0 and "Cedar Bank 1" with code E1; a count of 0 gives an empty array.
    std::string emiBanks(int count)
    {
        std::string text = "[";
        for (int i = 0; i < count; ++i) {
            text += (i ? "," : "") + std::string(R"({"display_name":")") + (i % 2 ? "Cedar Bank " : "Oak Bank ")
                + std::to_string(i) + R"(","bank_logo":"NA","bank_code":"E)" + std::to_string(i) + R"(","emis":[]})";
        }
        return text + "]";
    }

    class BankListScreenTest : public ::testing::Test {
    protected:
        void SetUp() override { harness.registerStandIns(); }

        // Creates the screen from the storyboard and sets its inputs before the push, because
        // opening it already reads the record or sends the EMI request. The payable amount of 507
        // differs from the 500 in the reply and from the 100.50 sent for EMI, so a mix-up of
        // amounts would show.
        void open(bool emi, const std::string& mode = "test", const std::string& reply = banksReply)
        {
            payment = ModesHarness::payment(reply, mode);
            payment->selected_coupon = { 3, 7 };
            screen = std::dynamic_pointer_cast<ListOptionsView>(
                Constants::getStoryboardInstance()->instantiateViewController("ListOptionsView"));
            ASSERT_NE(screen, nullptr);
            screen->payment = payment;
            screen->isNetBanking = !emi;
            screen->isEMI = emi;
            screen->payableAmount = 507;
            screen->paymentMode = emi ? "emi" : "netbanking";
            screen->paymentCallback = callback;
            harness.push(screen);
            ScreenDriver::layout(*screen);
        }
        // Answers the waiting getEMIOptions request and passes on whether the answer was taken.
        // The queued work has to run and the screen be laid out again before the new cells can be
        // read.
        bool answerEMI(const HttpResponse& response)
        {
            const bool answered = harness.network.http().answer(response, "/webservice/getEMIOptions");
            harness.time->runUntilIdle();
            ScreenDriver::layout(*screen);
            return answered;
        }
        platform::TableView& table() const { return *screen->bankListTable.lock(); }
        platform::CollectionView& grid() const { return *screen->collectionMenu.lock(); }
        platform::SearchBar& search() const { return *screen->bankFilter.lock(); }
        bool overlayShown() const { return !screen->viewOfOtherBank.lock()->isHidden(); }
        bool busy() const { return platform::ActivityOverlay::find(*screen->view()) != nullptr; }
        Titles rows() const
        {
            Titles titles;
            for (int row = 0; row < table().numberOfRows(0); ++row) {
                // A row out of sight may have no cell, so it is scrolled into view first; a row
                // that still has none reads as "?" and fails the comparison.
                table().scrollToRow(IndexPath::forRow(row));
                const auto cell = std::dynamic_pointer_cast<ListCustomCell>(table().cellForRow(IndexPath::forRow(row)));
                titles.push_back(cell ? cell->optionTitle.lock()->text().value_or("") : "?");
            }
            return titles;
        }
        // Reads the tiles without scrolling, so they must all fit in the laid-out grid; one
        // without a cell shows as "?".
        Titles tiles() const
        {
            Titles titles;
            for (int item = 0; item < grid().numberOfItems(0); ++item) {
                const auto cell = std::dynamic_pointer_cast<CollectionBanner>(grid().cellForItem(IndexPath::forItem(item)));
                titles.push_back(cell ? cell->lblTitle.lock()->text().value_or("") : "?");
            }
            return titles;
        }
        void openOverlay()
        {
            screen->btnDiffrentBank(nullptr);
            ScreenDriver::layout(*screen);
        }

        ModesHarness harness;
        std::shared_ptr<RecordingCallBack> callback = std::make_shared<RecordingCallBack>();
        std::shared_ptr<Payment> payment;
        std::shared_ptr<ListOptionsView> screen;
    };

    TEST_F(BankListScreenTest, NetBankingSplitsTheBanksIntoPopularTilesAndOtherRows)
    {
        open(false);
        EXPECT_EQ(tiles(), (Titles { "Alder Bank", "Birch Bank" }));
        EXPECT_FALSE(overlayShown());
        openOverlay();
        EXPECT_TRUE(overlayShown());
        EXPECT_EQ(screen->view()->subviews().back(), screen->viewOfOtherBank.lock());
        EXPECT_EQ(rows(), (Titles { "Bank A", "Bank B", "City Bank" }));
        EXPECT_FALSE(screen->emiBankList);
        const auto requests = harness.network.http().requests();
        // B is the one bank with a path for its image; "NA" is no address below the gateway, so
        // the others send nothing.
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].url.text(), ModesHarness::testBase + "/logos/b.svg");
        EXPECT_EQ(screen->collectionBanner.lock()->numberOfItems(0), 4);
    }

    // The sheet of other banks is read and reached by the keyboard alone, with what it leaves in sight.
    TEST_F(BankListScreenTest, TheSheetOfOtherBanksHidesTheGridAndTheRowUnderIt)
    {
        using tarnwick::testing::AccessibleSeen;
        using platform::testing::InputDriver;
        open(false);
        auto& window = *platform::Window::containing(*screen->view());
        const auto& different = *screen->viewOfDiffBank.lock()->subviews().front();
        const auto tile = grid().cellForItem(IndexPath::forItem(0));
        const auto& cancel = *screen->btnCancel.lock();
        const auto& close = *screen->viewOfOtherBank.lock()->subviews().front();
        ASSERT_TRUE(tile);
        // The sheet swaps what is offered: uncovered, the tile and the button for other banks are
        // reachable and Close is not; covered, it is the reverse. Cancel has to be reachable in
        // both states.
        const auto expectUnderSheet = [&](bool covered, const char* when) {
            EXPECT_EQ(AccessibleSeen::offered(window, different), !covered) << when;
            EXPECT_EQ(AccessibleSeen::offered(window, *tile), !covered) << when;
            EXPECT_EQ(AccessibleSeen::offered(window, close), covered) << when;
            EXPECT_TRUE(AccessibleSeen::offered(window, cancel)) << when << ": the bar the sheet leaves in sight";
        };
        expectUnderSheet(false, "before");

        // The sheet is opened by focus and Return, as a keyboard user would do it, which leaves
        // the focus where the screen puts it for the walk that follows.
        ASSERT_TRUE(const_cast<platform::View&>(different).takeKeyboardFocus());
        InputDriver::key(window, Qt::Key_Return);
        ScreenDriver::layout(*screen);
        ASSERT_TRUE(overlayShown());
        expectUnderSheet(true, "with the sheet up");
        bool reachedCancel = false;
        // Twelve tabs walk the focus round. No stop may be the button or a tile under the sheet,
        // and Cancel must be among the stops, so the focus is not locked inside the sheet.
        for (int step = 0; step < 12; ++step) {
            const auto focused = InputDriver::focusedView();
            ASSERT_TRUE(focused) << step;
            EXPECT_NE(focused.get(), &different) << step;
            EXPECT_FALSE(focused->isDescendant(&grid())) << step;
            reachedCancel = reachedCancel || focused.get() == &cancel;
            InputDriver::tab(window);
        }
        EXPECT_TRUE(reachedCancel);

        screen->btnCloseOtherIcon(nullptr);
        ScreenDriver::layout(*screen);
        expectUnderSheet(false, "once the sheet is closed");
    }

    // Escape with the sheet of other banks up, net banking's or EMI's, the keyboard on its Close or in its
    // search field: it closes only the sheet, as its Close does (the search text stays), with the keyboard
    // back on "Choose a different bank"; the next Escape takes the screen's back road to the chooser.
    TEST_F(BankListScreenTest, EscapeClosesTheSheetOfOtherBanksAndThenGoesBack)
    {
        using platform::testing::InputDriver;
        for (const bool emi : { false, true }) {
            for (const bool typing : { false, true }) {
                SCOPED_TRACE(std::string(emi ? "EMI" : "net banking") + (typing ? ", typing a search" : ", on Close"));
                open(emi);
                // EMI needs its banks first: the button for other banks stays hidden for two banks
                // and appears with three, so seven give something to open.
                if (emi)
                    ASSERT_TRUE(answerEMI(HttpResponse::answer(200, R"({"status":true,"data":)" + emiBanks(7) + "}")));
                auto& window = *platform::Window::containing(*screen->view());
                const auto different = screen->viewOfDiffBank.lock()->subviews().front();
                ASSERT_TRUE(different->takeKeyboardFocus());
                InputDriver::key(window, Qt::Key_Return);
                ScreenDriver::layout(*screen);
                ASSERT_TRUE(overlayShown());
                if (typing) {
                    ASSERT_TRUE(search().searchTextField().becomeFirstResponder());
                    InputDriver::type(window, "Bank");
                }

                InputDriver::key(window, Qt::Key_Escape);
                harness.time->runUntilIdle();
                EXPECT_FALSE(overlayShown());
                EXPECT_EQ(harness.top(), screen);
                EXPECT_EQ(InputDriver::focusedView(), different);
                EXPECT_EQ(search().text(), typing ? "Bank" : "");

                InputDriver::key(window, Qt::Key_Escape);
                harness.time->runUntilIdle();
                EXPECT_EQ(harness.top(), harness.root);
            }
        }
    }

    TEST_F(BankListScreenTest, WithoutBankcodesTheListsAreEmpty)
    {
        open(false, "test", R"({"data":{}})");
        EXPECT_EQ(grid().numberOfItems(0), 0);
        EXPECT_EQ(table().numberOfRows(0), 0);
        // Net banking without bankcodes has empty lists, not absent ones; on an EMI screen still
        // waiting for its reply they are absent.
        ASSERT_TRUE(screen->majorBank && screen->otherBank);
    }

    TEST_F(BankListScreenTest, TilesAndRowsHandTheirBankToTheBankPage)
    {
        open(false);
        // Item 1 is Birch Bank, whose numeric bank_id 42 must reach the page as text; the coupons
        // 3 and 7 likewise arrive as the text "[3, 7]".
        ASSERT_TRUE(ControlDriver::selectItem(grid(), IndexPath::forItem(1)));
        harness.time->runUntilIdle();
        auto bank = harness.topAs<WebPaymentViewController>();
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(bank->data().at("bankname"), "42");
        EXPECT_EQ(bank->data().at("paymentoption"), "netbankingview");
        EXPECT_EQ(bank->data().at("access_key"), "AK-7");
        EXPECT_EQ(bank->data().at("selected_coupon"), "[3, 7]");
        EXPECT_EQ(bank->paymentCallback, callback);
        harness.checkout->popViewController(false);
        harness.time->runUntilIdle();

        openOverlay();
        // The search leaves Bank B as the only row, so row 0 has to be resolved in the filtered
        // list; in the full list it would be Bank A with BKA.
        ControlDriver::type(search(), "bank b");
        ASSERT_TRUE(ControlDriver::selectRow(table(), IndexPath::forRow(0)));
        harness.time->runUntilIdle();
        bank = harness.topAs<WebPaymentViewController>();
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(bank->data().at("bankname"), "BKB");
    }

    TEST_F(BankListScreenTest, OfflineANetBankingTapOnlyShowsTheToast)
    {
        open(false);
        // The loss of the network comes after opening, so the lists are there and the tap itself
        // has to stop: no bank page, just the toast.
        harness.network.setReachable(false);
        ASSERT_TRUE(ControlDriver::selectItem(grid(), IndexPath::forItem(0)));
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), screen);
        EXPECT_EQ(ModesHarness::toastText(), stringConstants::noInternetToastMessage);
    }

    TEST_F(BankListScreenTest, SearchFiltersTheOtherBanksAndLeavesTheTiles)
    {
        open(false);
        openOverlay();
        // Each step types, then deletes from the end. The field goes from "ba" to "bank a", "bank
        // ", "bank" and empty, so the rows must widen again as the text shrinks.
        const struct {
            const char* typed;
            int deleted;
            Titles expected;
        } steps[] = {
            { "ba", 0, { "Bank A", "Bank B", "City Bank" } },
            { "nk a", 0, { "Bank A" } },
            { "", 1, { "Bank A", "Bank B" } },
            { "", 1, { "Bank A", "Bank B", "City Bank" } },
            { "", 4, { "Bank A", "Bank B", "City Bank" } },
        };
        for (const auto& step : steps) {
            ControlDriver::type(search(), step.typed);
            ControlDriver::deleteBackward(search().searchTextField(), step.deleted);
            EXPECT_EQ(rows(), step.expected) << search().text();
        }
        EXPECT_EQ(tiles(), (Titles { "Alder Bank", "Birch Bank" }));
        // A last text shows that closing the sheet gives up the keyboard but keeps what was typed.
        ControlDriver::type(search(), "x");
        screen->btnCloseOtherIcon(nullptr);
        EXPECT_FALSE(overlayShown());
        EXPECT_FALSE(search().searchTextField().isFirstResponder());
        EXPECT_EQ(search().text(), "x");
    }

    TEST_F(BankListScreenTest, EMIRequestsTheBanksForTheRecordsAmount)
    {
        // Only the exact "test" selects the test gateway; "Test" goes to the live one.
        for (const std::string mode : { "test", "Test" }) {
            open(true, mode);
            EXPECT_TRUE(busy());
            EXPECT_EQ(grid().numberOfItems(0), 0);
            EXPECT_FALSE(screen->majorBank || screen->otherBank);
            const auto requests = harness.network.http().requests();
            ASSERT_FALSE(requests.empty());
            const auto& request = requests.back();
            EXPECT_EQ(request.url.text(),
                (mode == "test" ? ModesHarness::testBase : ModesHarness::liveBase) + "/webservice/getEMIOptions");
            EXPECT_EQ(request.method, "POST");
            // The amount comes from the payment record, not from the 507 set as payableAmount.
            EXPECT_EQ(request.body, "access_key=AK-7&amount=100.50");
            EXPECT_EQ(request.value("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
            EXPECT_EQ(request.value("Accept"), "application/json; charset=utf-8");
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(BankListScreenTest, EveryEMIReplyEndsTheOverlayAndNothingReachesTheHost)
    {
        // The replies fall into three groups. A lost connection, text that is no JSON object and a
        // success without data end the wait quietly and leave the lists absent. A refusal shows
        // the error panel and a toast, with HTTP code 500 as with 200; a msg_desc that is not text
        // gives an empty title and the local default in the toast. A success with an array fills
        // the lists, and the texts "1" and "TRUE" count as success too.
        const struct {
            HttpResponse response;
            std::optional<std::size_t> banks; // nothing: the lists stay absent
            bool errorPanel;
            std::string errorTitle;
            std::optional<std::string> toast;
            // Three banks give the row for other banks its height of 44; two or none leave it at 0
            // and hidden.
            double diffBankHeight;
        } replies[] = {
            { HttpResponse::failure("The network connection was lost."), std::nullopt, false, "", std::nullopt, 0 },
            { HttpResponse::answer(200, "<html>"), std::nullopt, false, "", std::nullopt, 0 },
            { HttpResponse::answer(200, "[1,2]"), std::nullopt, false, "", std::nullopt, 0 },
            { HttpResponse::answer(500, R"({"status":false,"msg_desc":"No EMI on this amount"})"), std::nullopt, true,
                "No EMI on this amount", "No EMI on this amount", 0 },
            { HttpResponse::answer(200, R"({"status":0,"msg_desc":7})"), std::nullopt, true, "",
                stringConstants::localErrorMessage, 0 },
            { HttpResponse::answer(200, R"({"status":"yes","data":{},"msg_desc":"Try later"})"), std::nullopt, true,
                "Try later", "Try later", 0 },
            { HttpResponse::answer(200, R"({"status":true})"), std::nullopt, false, "", std::nullopt, 0 },
            { HttpResponse::answer(200, R"({"status":true,"data":[]})"), 0, false, "", std::nullopt, 0 },
            { HttpResponse::answer(200, R"({"status":"1","data":)" + emiBanks(2) + "}"), 2, false, "", std::nullopt, 0 },
            { HttpResponse::answer(200, R"({"status":"TRUE","data":)" + emiBanks(3) + "}"), 3, false, "", std::nullopt,
                44 },
        };
        for (const auto& row : replies) {
            const std::string label = row.response.body.value_or(row.response.error.value_or(""));
            open(true);
            ASSERT_TRUE(answerEMI(row.response)) << label;
            EXPECT_FALSE(busy()) << label;
            EXPECT_EQ(screen->emiAllBankList.has_value(), row.banks.has_value()) << label;
            if (row.banks) {
                EXPECT_EQ(screen->emiAllBankList->size(), *row.banks) << label;
                EXPECT_EQ(table().numberOfRows(0), static_cast<int>(*row.banks)) << label;
            }
            // The error panel and the collections take turns: one is hidden whenever the other is
            // shown.
            EXPECT_EQ(screen->viewOfGoBack->isHidden(), !row.errorPanel) << label;
            EXPECT_EQ(screen->viewOfCollections->isHidden(), row.errorPanel) << label;
            EXPECT_EQ(screen->lblErrorTitle->text().value_or(""), row.errorTitle) << label;
            EXPECT_EQ(ModesHarness::toastText(), row.toast) << label;
            EXPECT_EQ(screen->heightOfViewDiffBank->constant(), row.diffBankHeight) << label;
            EXPECT_EQ(screen->viewOfDiffBank.lock()->isHidden(), row.diffBankHeight == 0) << label;
            EXPECT_TRUE(callback->reports.empty()) << label;
            harness.checkout->popToRootViewController(false);
            // A toast left over would be read by the next round, where some replies expect none.
            if (const auto toast = platform::testing::ScreenDriver::currentToast())
                ScreenDriver::tapToast();
        }
    }

    TEST_F(BankListScreenTest, EMITilesAndTapsAlwaysUseTheFullListWhileTheRowsFollowTheSearch)
    {
        open(true);
        ASSERT_TRUE(answerEMI(HttpResponse::answer(200, R"({"status":true,"data":)" + emiBanks(7) + "}")));
        // The grid shows the first five of the seven banks and keeps to the full list during a
        // search.
        EXPECT_EQ(tiles(), (Titles { "Oak Bank 0", "Cedar Bank 1", "Oak Bank 2", "Cedar Bank 3", "Oak Bank 4" }));
        openOverlay();
        ControlDriver::type(search(), "cedar");
        EXPECT_EQ(rows(), (Titles { "Cedar Bank 1", "Cedar Bank 3", "Cedar Bank 5" }));
        EXPECT_EQ(tiles().front(), "Oak Bank 0");

        // Item 2 is counted in the full list, giving E2. Further down, row 2 is counted in the
        // rows left by "cedar", which are banks 1, 3 and 5, giving E5.
        ASSERT_TRUE(ControlDriver::selectItem(grid(), IndexPath::forItem(2)));
        auto plans = harness.topAs<testing::StandInEMIPlans>();
        ASSERT_NE(plans, nullptr);
        EXPECT_EQ((*plans->emiBankObj)["bank_code"].string(), "E2");
        harness.checkout->popViewController(false);
        harness.time->runUntilIdle();
        // A tile tap leaves the sheet up, while after the row tap below it is closed by the time
        // the customer is back.
        EXPECT_TRUE(overlayShown());

        ASSERT_TRUE(ControlDriver::selectRow(table(), IndexPath::forRow(2)));
        plans = harness.topAs<testing::StandInEMIPlans>();
        ASSERT_NE(plans, nullptr);
        EXPECT_EQ((*plans->emiBankObj)["bank_code"].string(), "E5");
        harness.checkout->popViewController(false);
        harness.time->runUntilIdle();
        ScreenDriver::layout(*screen);
        EXPECT_FALSE(overlayShown());
        // Back on the list the search text still stands and the rows still match it.
        EXPECT_EQ(search().text(), "cedar");
        EXPECT_EQ(rows(), (Titles { "Cedar Bank 1", "Cedar Bank 3", "Cedar Bank 5" }));
        // Five deletions empty the field, which brings back all seven rows.
        ControlDriver::deleteBackward(search().searchTextField(), 5);
        EXPECT_EQ(rows().size(), 7U);
    }

    TEST_F(BankListScreenTest, TheEMIPlanScreenGetsTheCardInputsAndTheBank)
    {
        open(true);
        ASSERT_TRUE(answerEMI(HttpResponse::answer(200, R"({"status":true,"data":)" + emiBanks(1) + "}")));
        // Offline is set after the reply, so the bank is there to tap; unlike net banking, the EMI
        // tap still goes on to its next screen.
        harness.network.setReachable(false);
        ASSERT_TRUE(ControlDriver::selectItem(grid(), IndexPath::forItem(0)));
        const auto plans = harness.topAs<testing::StandInEMIPlans>();
        ASSERT_NE(plans, nullptr);
        EXPECT_EQ(plans->publicKey, "PK-1");
        EXPECT_EQ(plans->selectedCoupon, (std::vector<std::int64_t> { 3, 7 }));
        EXPECT_EQ(plans->accessKey, "AK-7");
        EXPECT_TRUE(plans->isSaveCard);
        EXPECT_TRUE(plans->isCredit);
        EXPECT_FALSE(plans->isDebit);
        EXPECT_EQ(plans->payableAmount, 507);
        EXPECT_EQ(plans->paymentCallback, callback);
        EXPECT_EQ(plans->payment, payment);
        EXPECT_EQ(plans->paymentMode, "emi");
        EXPECT_EQ((*plans->emiBankObj)["display_name"].string(), "Oak Bank 0");
    }

    TEST_F(BankListScreenTest, AReplyAfterTheCustomerLeftIsHandledQuietly)
    {
        open(true);
        screen->btnBackNav(nullptr);
        EXPECT_EQ(harness.top(), harness.root);
        // The reply finds the screen off the stack but still held by the fixture: its lists are
        // filled as usual and nothing is reported.
        ASSERT_TRUE(answerEMI(HttpResponse::answer(200, R"({"status":true,"data":)" + emiBanks(3) + "}")));
        EXPECT_EQ(screen->emiAllBankList->size(), 3U);
        EXPECT_TRUE(callback->reports.empty());
    }

    TEST_F(BankListScreenTest, TheEMIRequestKeepsAScreenTheCustomerLeftUntilItsReplyIsHandled)
    {
        open(true);
        screen->btnBackNav(nullptr);
        // Lets the pop finish, so that the stack no longer holds the screen when the test drops
        // its own hold.
        harness.time->runUntilIdle();
        // The view is kept apart from the screen, so its overlay can still be looked up after the
        // screen is gone.
        const auto view = screen->view();
        const std::weak_ptr<ListOptionsView> left = screen;
        screen.reset();
        // The pending request is now what keeps the screen alive.
        EXPECT_FALSE(left.expired());
        ASSERT_NE(platform::ActivityOverlay::find(*view), nullptr);
        // Answers directly, because answerEMI would lay out the screen through the pointer that
        // has just been reset.
        EXPECT_TRUE(harness.network.http().answer(
            HttpResponse::answer(200, R"({"status":true,"data":)" + emiBanks(3) + "}"), "/webservice/getEMIOptions"));
        harness.time->runUntilIdle();
        EXPECT_EQ(platform::ActivityOverlay::find(*view), nullptr);
        // Handling the reply releases the last hold; a reference still kept by the request or its
        // handler would show here as a leak.
        EXPECT_TRUE(left.expired());
        EXPECT_EQ(harness.top(), harness.root);
        EXPECT_TRUE(callback->reports.empty());
    }

    TEST_F(BankListScreenTest, TheErrorPanelsButtonReturnsToTheChooser)
    {
        open(true);
        ASSERT_TRUE(answerEMI(HttpResponse::answer(200, R"({"status":false})")));
        ASSERT_TRUE(ControlDriver::tap(*screen->btnGoBack));
        EXPECT_EQ(harness.top(), harness.root);
    }

} // namespace
} // namespace tarnwick
