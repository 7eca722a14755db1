/*
 * Checks coupons from both ends: two tests go through the coupon screen to a finished or cancelled
 * checkout, and one puts posted forms straight to the sandbox's validation. In the screen tests
 * the session offers the coupons, the chosen ids collect in the payment object, and they leave
 * with the bank form. Decisions and screens must come in the customer's order, so each step waits
 * for its screen before touching it. The table test needs neither a screen nor the network.
 */
#include "BankRoad.h"
#include "MerchantHash.h"
#include "PostedPayment.h"
#include "SandboxCheckoutTest.h"
#include "SandboxGateway.h"
#include "checkout/coupon/CouponViewController.h"
#include "checkout/host/Constants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/session/FeedbackViewController.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::Json;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using sandbox::BankRoad;
    using S = StaticDataModel;

    // A checkout whose session offers the sandbox's coupons: 25 % cashback on 499.00 is a budget of 124.75.
    class CouponsE2ETest : public SandboxCheckoutTest {
    protected:
        CouponsE2ETest()
            : SandboxCheckoutTest("e2e-coupons-salt-17", "coupons")
        {
        }

        std::shared_ptr<CouponViewController> openCoupons()
        {
            openCheckout("E2E-COUPONS-1");
            if (!checkout || !waitFor([this] { return top<CouponViewController>() != nullptr; }))
                return nullptr;
            const auto coupons = top<CouponViewController>();
            ScreenDriver::layout(*coupons);
            // The four logos arrive before the test goes on: none is still being read when the sandbox stops.
            if (!waitFor([&coupons] { return coupons->cache->count() == 4; }))
                return nullptr;
            return coupons;
        }
        // Returns a copy of the oldest request with this path, or nothing. That is enough here
        // because each test makes a single payment or cancellation.
        std::optional<sandbox::GatewayRequest> received(const std::string& path) const
        {
            for (const auto& request : gateway->receivedRequests())
                if (request.path == path)
                    return request;
            return std::nullopt;
        }
    };

    TEST_F(CouponsE2ETest, TwoChosenCouponsTravelWithANetBankingPayment)
    {
        const auto coupons = openCoupons();
        ASSERT_NE(coupons, nullptr);
        EXPECT_EQ(coupons->cashbackCoupon.lock()->text(), "\u20B9 124.75");
        ASSERT_EQ(coupons->couponList.size(), 5U);
        // The logos come from the sandbox itself, addressed below its own base address.
        const std::string rides = gateway->baseUrl() + "/images/coupons/rides.svg";
        // The reply's address and the cache key must be the same full URL, since the next line
        // looks the logo up by it.
        EXPECT_EQ(coupons->couponList[0]["image_location"].string(), rides);
        EXPECT_TRUE(coupons->cache->object(rides).has_value());

        auto& table = *coupons->couponTable.lock();
        // Rows 0 and 2 are the coupons 101 and 103, as the selection below confirms.
        for (const int row : { 0, 2 })
            ASSERT_TRUE(ControlDriver::selectRow(table, IndexPath::forRow(row)));
        // The shoes coupon would take the total past the budget.
        ASSERT_TRUE(ControlDriver::selectRow(table, IndexPath::forRow(3)));
        EXPECT_EQ(payment->selected_coupon, (std::vector<std::int64_t> { 101, 103 }));
        EXPECT_EQ(coupons->selectedCoupon.lock()->text(), "\u20B9 75.0");

        // Set before the bank is tapped, because choosing a net banking bank leads to the payment
        // without a further step in this test.
        gateway->bankRoad().decideAtOnce(BankRoad::Decision::approve);
        ASSERT_TRUE(ControlDriver::tap(*coupons->btnProceedToPay.lock()));
        ASSERT_TRUE(waitFor([this] { return top<PaymentOptionsView>() != nullptr; }));
        ASSERT_TRUE(tapItem(*top<PaymentOptionsView>()->collectionMenu.lock(), Constants::NetBankingOption));
        ASSERT_TRUE(waitFor([this] { return top<ListOptionsView>() != nullptr; }));
        ASSERT_TRUE(tapItem(*top<ListOptionsView>()->collectionMenu.lock(), "Harbour Bank"));
        ASSERT_TRUE(waitFor([this] { return !host->results.empty(); }));
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_SUCCESS_CODE));
        const auto form = received(BankRoad::submitPath);
        ASSERT_TRUE(form);
        // The ids are posted as one text field in list form, with a space after the comma, in the
        // order they were chosen.
        EXPECT_EQ(form->field("selected_coupon"), "[101, 103]");
        // The checkout must be gone before the results are counted, so that a late second result
        // would be noticed.
        ASSERT_TRUE(waitFor([this] { return hostScreen->presentedViewController() == nullptr; }));
        EXPECT_EQ(host->results.size(), 1U);
    }

    TEST_F(CouponsE2ETest, CancelOnTheCouponScreenGivesUserCancelled)
    {
        const auto coupons = openCoupons();
        ASSERT_NE(coupons, nullptr);
        // A coupon is chosen first, so that the cancellation is tested with a selection already
        // made.
        ASSERT_TRUE(ControlDriver::selectRow(*coupons->couponTable.lock(), IndexPath::forRow(1)));
        // The profile asks for a reason first.
        ASSERT_TRUE(ControlDriver::tap(*coupons->btnCancel.lock()));
        // The cast gives null for any other screen, so the assertion below also checks that the
        // reason screen is the one presented.
        const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(checkout->presentedViewController());
        ASSERT_NE(reasons, nullptr);
        ScreenDriver::layout(*reasons);
        ASSERT_TRUE(ControlDriver::selectRow(*reasons->tblOptions.lock(), IndexPath::forRow(0)));
        ASSERT_TRUE(ControlDriver::tap(*reasons->abortButton.lock()));
        // Aborting only raises a confirmation; the host hears of the cancellation after OK.
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        ASSERT_TRUE(waitFor([this] { return !host->results.empty(); }));
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_USERCANCELLED_CODE));
        EXPECT_EQ(host->results[0]["payment_response"]["status"], Json("userCancelled"));
        const auto cancel = received(sandbox::SandboxGateway::cancelPath);
        ASSERT_TRUE(cancel);
        // The text of row 0, picked above, must reach the gateway as the reason.
        EXPECT_EQ(cancel->field("cancellation_reason"), "I changed my mind");
        ASSERT_TRUE(waitFor([this] { return hostScreen->presentedViewController() == nullptr; }));
        EXPECT_EQ(host->results.size(), 1U);
    }

    // The bank road takes only coupons that the session offered, each once, within the cashback budget.
    TEST(CouponsSandboxTest, TheBankRoadChecksTheChosenCoupons)
    {
        // An absent refusal means the form is accepted. The order of ids does not matter, as 102,
        // 101, 103 passes, while 101 with 104 exceeds the budget, 999 is not on offer and 101
        // twice is a duplicate. A fractional 101.0 fails earlier, as a malformed request, and the
        // default profile refuses even 101.
        const struct {
            const char* profile;
            std::string coupons;
            std::optional<std::string> refusal;
        } cases[] = {
            { "coupons", "[]", std::nullopt },
            { "coupons", "", std::nullopt },
            { "coupons", "[101, 103]", std::nullopt },
            { "coupons", "[102, 101, 103]", std::nullopt },
            { "coupons", "[101, 104]", "Invalid coupons" },
            { "coupons", "[999]", "Invalid coupons" },
            { "coupons", "[101, 101]", "Invalid coupons" },
            { "coupons", "[101.0]", "Invalid payment request" },
            { "default", "[101]", "Invalid coupons" },
        };
        for (const auto& c : cases) {
            sandbox::SandboxSettings settings;
            settings.profilePath = c.profile;
            // A new gateway for each case, so that the access key opened below belongs to a
            // session with that case's profile.
            sandbox::SandboxGateway gateway(settings);
            // The amount matches the screen tests, so the same budget of 124.75 applies.
            const std::string accessKey = gateway.sessions().open({ { "txnid", "T-1" } }, 499);
            sandbox::GatewayRequest request { "POST", BankRoad::submitPath, {} };
            // Every expected field is present before the meaningful ones are filled in, so a
            // refusal comes from the values under test and not from a missing field.
            for (const char* name : sandbox::PostedPayment::fieldNames)
                request.form[name] = "";
            request.form.insert_or_assign("access_key", accessKey);
            request.form.insert_or_assign("paymentoption", "netbankingview");
            request.form.insert_or_assign("mode_selected", "netbankingview");
            request.form.insert_or_assign("bankname", "HDFB");
            request.form.insert_or_assign("isMobile", "1");
            request.form.insert_or_assign("device", "ios");
            request.form.insert_or_assign("userAgent", "userAgent");
            request.form.insert_or_assign("selected_coupon", c.coupons);
            const auto refused = sandbox::PostedPayment(
                gateway.sessions(), gateway.profile(), gateway.keyPair(), gateway.storedCards())
                                     .refusal(request);
            // Both sides are optionals, so an accepted form equals an absent refusal and a refused
            // one is compared by its message.
            EXPECT_EQ(refused ? std::optional((*refused)["error_Message"].get<std::string>()) : std::nullopt, c.refusal)
                << c.profile << " " << c.coupons;
        }
    }

} // namespace
} // namespace tarnwick
