/*
 * Drives the checkout's own screens and checks both ends of a payment: the result the host gets
 * and the bank form the gateway received. A test opens the chooser, taps a mode, waits for the
 * list and, in the paying tests, picks a bank or issuer by its name; the EMI tests stop at the
 * list and check that the host has heard nothing. The fixture's `gateway`, `checkout`, `payment`
 * and `host` carry the state from step to step. The bank's decision is set before the pick that
 * leads to the bank.
 */
#include "BankRoad.h"
#include "MerchantHash.h"
#include "SandboxCheckoutTest.h"
#include "SandboxGateway.h"
#include "checkout/host/Constants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/kit/viewOfShadow.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/modes/WalletPinViewController.h"
#include "checkout/session/TimeProgress.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::Json;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using sandbox::BankRoad;
    using S = StaticDataModel;

    // A customer who pays through the chooser and the bank and issuer lists, with the real web view and
    // the real HTTP client, against the sandbox on loopback.
    class ModesE2ETest : public SandboxCheckoutTest {
    protected:
        // This salt goes both into the gateway's settings and into the hash that openCheckout
        // computes, so the two sides agree. The arguments left out mean the default merchant
        // profile and plain HTTP.
        ModesE2ETest()
            : SandboxCheckoutTest("e2e-modes-salt-93")
        {
        }
    };

    TEST_F(ModesE2ETest, APopularBankPaysByNetBanking)
    {
        ASSERT_TRUE(openChooser());
        gateway->bankRoad().decideAtOnce(BankRoad::Decision::approve);
        ASSERT_TRUE(tapMode(Constants::NetBankingOption));
        // The tap alone doesn't promise that the list is up. `top` gives null while another kind
        // of screen is on top, so the wait ends only on a ListOptionsView.
        ASSERT_TRUE(waitFor([this] { return top<ListOptionsView>() != nullptr; }));
        ASSERT_TRUE(tapItem(*top<ListOptionsView>()->collectionMenu.lock(), "Harbour Bank"));
        const auto outcome = result();
        ASSERT_TRUE(outcome);
        EXPECT_EQ((*outcome)["result"], Json(S::TXN_SUCCESS_CODE));
        EXPECT_EQ((*outcome)["payment_response"]["mode"], Json("netbankingview"));
        const auto form = submitted();
        ASSERT_TRUE(form);
        // The customer picks a caption, but the form carries the bank's code.
        EXPECT_EQ(form->field("bankname"), "HDFB");
        EXPECT_EQ(form->field("access_key"), *payment->access_token);
        // result() returns as soon as there is a first result, so a second one delivered by now
        // shows up only here.
        EXPECT_EQ(host->results.size(), 1U);
    }

    TEST_F(ModesE2ETest, IssuersPayByWalletCashCardAndDebitCardWithATMPin)
    {
        const struct {
            std::string modeName;
            std::string issuer;
            std::string bankId;
            std::string option;
            BankRoad::Decision decision;
            std::string code;
        } cases[] = {
            { Constants::WalletsCashCardOption, "Skyline Wallet", "AIRW", "cashcardview", BankRoad::Decision::approve,
                S::TXN_SUCCESS_CODE },
            { Constants::WalletsCashCardOption, "Pocket Wallet", "PAYW", "cashcardview", BankRoad::Decision::decline,
                S::TXN_FAILED_CODE },
            { Constants::DebitAtmOption, "Harbour Bank Debit", "HDFD", "debitatmview", BankRoad::Decision::approve,
                S::TXN_SUCCESS_CODE },
        };
        for (const auto& c : cases) {
            // result() returns the first entry without waiting if there is one, so a result left
            // from the case before would be taken for this one's.
            host->results.clear();
            ASSERT_TRUE(openChooser()) << c.issuer;
            gateway->bankRoad().decideAtOnce(c.decision);
            ASSERT_TRUE(tapMode(c.modeName)) << c.issuer;
            ASSERT_TRUE(waitFor([this] { return top<WalletPinViewController>() != nullptr; })) << c.issuer;
            const auto issuers = top<WalletPinViewController>();
            auto& table = *issuers->bankListTable.lock();
            ScreenDriver::layout(*issuers);
            int row = 0;
            // Rows follow the order of `otherBank`, so the index found there is the row to select.
            // The row count is tested first, which keeps the index within the table; an issuer
            // that isn't listed leaves `row` one past the last row.
            while (row < table.numberOfRows(0) && (*issuers->otherBank)[static_cast<std::size_t>(row)].second["bank_name"].string() != c.issuer)
                ++row;
            ASSERT_TRUE(ControlDriver::selectRow(table, IndexPath::forRow(row))) << c.issuer;
            const auto outcome = result();
            ASSERT_TRUE(outcome) << c.issuer;
            EXPECT_EQ((*outcome)["result"], Json(c.code)) << c.issuer;
            // The same gateway serves all three cases. submitted() searches from the newest
            // request back, so it finds this case's form before those of earlier cases.
            const auto form = submitted();
            ASSERT_TRUE(form);
            EXPECT_EQ(form->field("bankname"), c.bankId);
            EXPECT_EQ(form->field("mode_selected"), c.option);
            // The next case opens its checkout from the same host screen, and openCheckout takes
            // whatever that screen presents as the new checkout. The old one must be gone by then.
            ASSERT_TRUE(waitFor([this] { return hostScreen->presentedViewController() == nullptr; }));
        }
    }

    TEST_F(ModesE2ETest, EMIBanksAndTheirLogosComeFromTheGateway)
    {
        ASSERT_TRUE(openChooser());
        ASSERT_TRUE(tapMode(Constants::EmaiOption));
        ASSERT_TRUE(waitFor([this] { return top<ListOptionsView>() != nullptr; }));
        const auto list = top<ListOptionsView>();
        // The list screen can be up before its banks are; until they arrive the optional is empty
        // and must not be read.
        ASSERT_TRUE(waitFor([&] { return list->emiAllBankList.has_value(); }));
        ASSERT_EQ(list->emiAllBankList->size(), 7U);
        const Json& first = list->emiAllBankList->front();
        EXPECT_EQ(first["bank_code"], Json("HBCC"));
        EXPECT_EQ(first["emis"][0]["emi_tenure"], Json("3"));
        // 499.00 over 3 months at 13 % a year, a monthly rate of 0.0108333: 499 × 0.0108333 / (1 −
        // 1.0108333^−3) = 169.95. The gateway sends its figures as strings, hence the quotes.
        EXPECT_EQ(first["emis"][0]["emi_amount"], Json("169.95"));
        EXPECT_FALSE(list->viewOfDiffBank.lock()->isHidden());
        auto& grid = *list->collectionMenu.lock();
        ControlDriver::layout(*grid.superview());
        // The grid has five tiles, fewer than the seven banks in the list.
        ASSERT_EQ(grid.numberOfItems(0), 5);
        // Asks the grid for the tile at each call, so it reads the image as it is then. A missing
        // tile gives no image, which can't equal the cached badge below.
        const auto logo = [&](int item) {
            const auto tile = std::dynamic_pointer_cast<CollectionBanner>(grid.cellForItem(IndexPath::forItem(item)));
            return tile ? tile->imgView.lock()->image() : std::nullopt;
        };
        // Harbour's badge arrives and is cached; Quarry Stone's logo is no image and leaves the default icon.
        ASSERT_TRUE(waitFor([&] { return list->cache->object("harbour.png").has_value(); }));
        EXPECT_EQ(logo(0), list->cache->object("harbour.png"));
        // The default icon proves nothing until the logo has been asked for, since a download that
        // never began would leave it there too.
        ASSERT_TRUE(waitFor([&] { return gatewayReceived("/images/banks/quarrystone.png"); }));
        // Its reply has been sent; give the download time to finish before looking.
        waitFor([] { return false; }, 1);
        EXPECT_EQ(logo(4), list->defaultIcon);
        EXPECT_FALSE(list->cache->object("quarrystone.png"));
        EXPECT_TRUE(host->results.empty());
    }

    TEST_F(ModesE2ETest, AnAmountTooSmallForEMIShowsTheGatewaysMessage)
    {
        // Below the 300.00 that the gateway's message names as the least for EMI; the default
        // 499.00 would get the bank list.
        ASSERT_TRUE(openChooser("250.00"));
        ASSERT_TRUE(tapMode(Constants::EmaiOption));
        ASSERT_TRUE(waitFor([this] { return top<ListOptionsView>() != nullptr; }));
        const auto list = top<ListOptionsView>();
        ASSERT_TRUE(waitFor([&] { return !list->viewOfGoBack->isHidden(); }));
        EXPECT_EQ(list->lblErrorTitle->text(), "EMI is available on amounts of 300.00 and above");
        // No list at all, rather than an empty one: an optional holding an empty list would fail
        // here.
        EXPECT_FALSE(list->emiAllBankList);
        // The refusal stays on the list screen and isn't reported to the host as a failed payment.
        EXPECT_TRUE(host->results.empty());
    }

} // namespace
} // namespace tarnwick
