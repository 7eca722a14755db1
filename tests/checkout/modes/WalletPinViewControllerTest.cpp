/*
 * Follows the issuer list from opening to the bank page: which issuers appear and in what order,
 * their logos, the search, and what a tap sends on. The fixture creates the screen from the
 * storyboard, hands it a shared payment record and pushes it; two flags, wallet and debit card
 * with ATM PIN, choose the category. Logos and the bank page arrive through queued work, so tests
 * run the harness clock until idle before looking at them.
 */
#include "checkout/modes/WalletPinViewController.h"

#include "ModesTestSupport.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/ListCustomCell.h"
#include "checkout/session/WebPaymentViewController.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/net/HttpResponse.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::ModesHarness;
    using testing::RecordingCallBack;

    // Each category has its own names, so the rows tell which one was listed. Only W1 has a logo
    // path. Major and minor wallets alternate to make the grouping visible, and the capitals in
    // PAYWELL CARD let the search test show that case is ignored.
    const std::string issuersReply = R"({"data":{"amount":500},"bankcodes":{
        "W1":{"qz_category":"major","category":"Cash Card","bank_name":"Walnut Wallet","bank_id":"WLN","image":"/logos/w1.svg"},
        "W2":{"qz_category":"minor","category":"Cash Card","bank_name":"Quill Pay","bank_id":"QPY","image":"NA"},
        "W3":{"qz_category":"major","category":"Cash Card","bank_name":"Pebble Money","bank_id":"PBM","image":"NA"},
        "W4":{"qz_category":"minor","category":"Cash Card","bank_name":"PAYWELL CARD","bank_id":"PWC","image":"NA"},
        "D1":{"qz_category":"minor","category":"Debit Card","bank_name":"Harbour Bank","bank_id":"HBR","image":"NA"},
        "N1":{"qz_category":"major","category":"Net Banking","bank_name":"Meadow Bank","bank_id":"MDW","image":"NA"}}})";

    class IssuerListTest : public ::testing::Test {
    protected:
        // Opens the issuer list as the chooser does, for wallets, debit card with ATM PIN, or neither.
        void open(bool wallet, bool debitAtm, const std::string& reply = issuersReply)
        {
            payment = ModesHarness::payment(reply);
            payment->selected_coupon = { 3, 7 };
            screen = std::dynamic_pointer_cast<WalletPinViewController>(
                Constants::getStoryboardInstance()->instantiateViewController("WalletPinViewController"));
            ASSERT_NE(screen, nullptr);
            screen->payment = payment;
            screen->paymentCallback = callback;
            screen->payableAmount = 504;
            // With both flags off the mode is still "debitatm", yet the list expected then is net
            // banking, so the flags and not this text must pick the issuers.
            screen->paymentMode = wallet ? "cashcard" : "debitatm";
            screen->isWallet = wallet;
            screen->isDebitAtm = debitAtm;
            harness.push(screen);
            ScreenDriver::layout(*screen);
        }
        platform::TableView& table() const { return *screen->bankListTable.lock(); }
        platform::SearchBar& search() const { return *screen->bankFilter.lock(); }
        // Scrolls to each row before asking for its cell, which leaves the table at the last row.
        // A row without a cell of the expected class becomes "?", so it shows as a mismatch
        // instead of shortening the list.
        std::vector<std::string> rows() const
        {
            std::vector<std::string> titles;
            for (int row = 0; row < table().numberOfRows(0); ++row) {
                table().scrollToRow(IndexPath::forRow(row));
                const auto cell = std::dynamic_pointer_cast<ListCustomCell>(table().cellForRow(IndexPath::forRow(row)));
                titles.push_back(cell ? cell->optionTitle.lock()->text().value_or("") : "?");
            }
            return titles;
        }
        // The form of the bank page that the last tap opened, if any.
        std::optional<BankPage::Params> bankPageForm() const
        {
            const auto bank = harness.topAs<WebPaymentViewController>();
            return bank ? std::optional(bank->data()) : std::nullopt;
        }

        ModesHarness harness;
        std::shared_ptr<RecordingCallBack> callback = std::make_shared<RecordingCallBack>();
        std::shared_ptr<Payment> payment;
        std::shared_ptr<WalletPinViewController> screen;
    };
    using Titles = std::vector<std::string>;

    TEST_F(IssuerListTest, ListsTheIssuersOfItsCategoryWithThePopularOnesFirst)
    {
        open(true, false);
        // Major issuers come first in reverse reply order and minor ones follow in reply order;
        // the list is not alphabetical. Putting each major in front and each minor at the end
        // gives W1, then W1 W2, then W3 W1 W2, then W3 W1 W2 W4.
        EXPECT_EQ(rows(), (Titles { "Pebble Money", "Walnut Wallet", "Quill Pay", "PAYWELL CARD" }));
        harness.checkout->popViewController(false);
        open(false, true);
        EXPECT_EQ(rows(), Titles { "Harbour Bank" });
        harness.checkout->popViewController(false);
        // With both flags set the wallets win: four rows, not Harbour Bank alone.
        open(true, true);
        EXPECT_EQ(rows().size(), 4U);
        harness.checkout->popViewController(false);
        open(false, false);
        EXPECT_EQ(rows(), Titles { "Meadow Bank" });
        harness.checkout->popViewController(false);
        open(true, false, R"({"data":{}})");
        EXPECT_EQ(table().numberOfRows(0), 0);
    }

    TEST_F(IssuerListTest, RowsShowTheirLogoFromTheTestGatewayOrTheDefaultIcon)
    {
        // The answer is registered before the list opens, so that it is ready when the logo is
        // requested.
        harness.network.http().respond("/logos/w1.svg",
            platform::HttpResponse::answer(200,
                "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' fill='red'/></svg>"));
        open(true, false);
        harness.time->runUntilIdle();
        const auto logo = [&](int row) {
            const auto cell = std::dynamic_pointer_cast<ListCustomCell>(table().cellForRow(IndexPath::forRow(row)));
            return cell->optionIcon.lock()->image();
        };
        // Row 0 is Pebble Money, whose image is "NA"; row 1 is Walnut Wallet with the logo path. A
        // single request shows that "NA" is not fetched, and the cache key is the last part of the
        // path, w1.svg.
        EXPECT_EQ(logo(0), screen->defaultIcon);
        ASSERT_TRUE(logo(1));
        EXPECT_EQ(logo(1)->colorAt({ 4, 4 }), platform::Color::red());
        ASSERT_EQ(harness.network.http().requests().size(), 1U);
        EXPECT_EQ(harness.network.http().requests()[0].url.text(), ModesHarness::testBase + "/logos/w1.svg");
        EXPECT_TRUE(screen->cache->object("w1.svg"));
    }

    TEST_F(IssuerListTest, ATappedIssuerGoesToTheBankPageWithItsOption)
    {
        // Wallet takes precedence here too, so both flags together give cashcardview; with
        // neither, the option is netbankingview.
        const struct {
            bool wallet, debitAtm;
            std::string option;
        } cases[] = {
            { true, false, "cashcardview" },
            { false, true, "debitatmview" },
            { true, true, "cashcardview" },
            { false, false, "netbankingview" },
        };
        for (const auto& c : cases) {
            open(c.wallet, c.debitAtm);
            ASSERT_TRUE(ControlDriver::selectRow(table(), IndexPath::forRow(0)));
            harness.time->runUntilIdle();
            const auto form = bankPageForm();
            ASSERT_TRUE(form) << c.option;
            EXPECT_EQ(form->at("paymentoption"), c.option);
            EXPECT_EQ(form->at("access_key"), "AK-7");
            EXPECT_EQ(form->at("selected_coupon"), "[3, 7]");
            const auto bank = harness.topAs<WebPaymentViewController>();
            EXPECT_EQ(bank->payment, payment);
            EXPECT_EQ(bank->paymentCallback, callback);
            harness.checkout->popToRootViewController(false);
            harness.time->runUntilIdle();
        }
    }

    TEST_F(IssuerListTest, TheFormNamesTheTappedIssuerAndTheRecordsCoupons)
    {
        open(true, false);
        // Changed after the screen has opened and before the tap, so the form must take these
        // values from the shared record at tap time. An empty coupon list becomes "[]", and a
        // missing token becomes an empty string instead of a missing key.
        payment->selected_coupon.clear();
        payment->access_token.reset();
        ASSERT_TRUE(ControlDriver::selectRow(table(), IndexPath::forRow(2)));
        harness.time->runUntilIdle();
        const auto form = bankPageForm();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->at("bankname"), "QPY");
        EXPECT_EQ(form->at("selected_coupon"), "[]");
        EXPECT_EQ(form->at("access_key"), "");
    }

    TEST_F(IssuerListTest, OfflineTheTapOnlyShowsTheToast)
    {
        open(true, false);
        // Cut only after opening, so the list is there and just the tap meets the missing network.
        // The tapped row stays selected.
        harness.network.setReachable(false);
        ASSERT_TRUE(ControlDriver::selectRow(table(), IndexPath::forRow(1)));
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), screen);
        EXPECT_EQ(ModesHarness::toastText(), stringConstants::noInternetToastMessage);
        EXPECT_EQ(table().indexPathForSelectedRow(), IndexPath::forRow(1));
    }

    TEST_F(IssuerListTest, ASecondTapBeforeTheBankPageShowsOpensNothingMore)
    {
        open(true, false);
        // Both calls come before the queue runs, so the second arrives while the bank page is
        // still pending. The three controllers are the root, the list and one bank page, and PBM
        // shows that the first tap wins.
        screen->didSelectRowAt(table(), IndexPath::forRow(0));
        screen->didSelectRowAt(table(), IndexPath::forRow(1));
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.checkout->viewControllers().size(), 3U);
        EXPECT_EQ(bankPageForm()->at("bankname"), "PBM");
    }

    TEST_F(IssuerListTest, SearchNarrowsAndWidensWithTheText)
    {
        open(true, false);
        auto& field = search().searchTextField();
        // Each step edits the text left by the one before: pa, pay, payw, pay, p, then empty. A
        // match may be anywhere in the name, so "pa" finds Quill Pay as well as PAYWELL CARD, and
        // "p" adds Pebble Money. Matches keep the order of the full list.
        const struct {
            std::function<void()> edit;
            Titles expected;
        } steps[] = {
            { [&] { ControlDriver::type(search(), "pa"); }, { "Quill Pay", "PAYWELL CARD" } },
            { [&] { ControlDriver::type(search(), "y"); }, { "Quill Pay", "PAYWELL CARD" } },
            { [&] { ControlDriver::type(search(), "w"); }, { "PAYWELL CARD" } },
            { [&] { ControlDriver::deleteBackward(field, 1); }, { "Quill Pay", "PAYWELL CARD" } },
            { [&] { ControlDriver::deleteBackward(field, 2); }, { "Pebble Money", "Quill Pay", "PAYWELL CARD" } },
            { [&] { ControlDriver::deleteBackward(field, 1); },
                { "Pebble Money", "Walnut Wallet", "Quill Pay", "PAYWELL CARD" } },
        };
        for (const auto& step : steps) {
            step.edit();
            EXPECT_EQ(rows(), step.expected) << search().text();
        }
        ControlDriver::type(search(), "zz");
        EXPECT_TRUE(rows().empty());
        // Pressing search gives up the keyboard focus but must leave the typed text in place.
        ControlDriver::pressSearch(search());
        EXPECT_FALSE(field.isFirstResponder());
        EXPECT_EQ(search().text(), "zz");
    }

    TEST_F(IssuerListTest, BackReturnsToTheChooserWithoutAReport)
    {
        open(true, false);
        // Unlike the cancel button, going back raises no alert and sends no report, as the
        // customer has only left the list.
        screen->btnBackNav(nullptr);
        EXPECT_EQ(harness.top(), harness.root);
        EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr);
        EXPECT_TRUE(callback->reports.empty());
    }

} // namespace
} // namespace tarnwick
