/*
 * Drives the wallet screen with the harness's network and clock and checks what the customer sees
 * and what is sent. Pushing the screen starts an eligibility request; the fixture then feeds it a
 * reply, lets queued work finish and reads the labels, buttons, toast and overlay. Other tests
 * look at the request's address and body, the refresh and pay handlers, a push without a network,
 * and a reply that comes after the screen was popped. A test must push a screen before it answers
 * or reads anything, because the helpers work on the fixture's current screen.
 */
#include "../modes/ModesTestSupport.h"
#include "checkout/session/WebPaymentViewController.h"
#include "checkout/host/color.h"
#include "checkout/upi/OlaView.h"
#include "checkout/upi/UPIScenes.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::HttpResponse;
    using testing::ModesHarness;

    class OlaViewTest : public ::testing::Test {
    protected:
        OlaViewTest() { UPIScenes::registerScenes(); }

        // The screen is filled in completely before it is pushed, because the push itself starts
        // the check. Values set here return in the expected results: the phone 9876543210 as
        // "+919876543210" in the title, and the coupons { 3, 7 } as "[3, 7]" in the bank page's
        // form.
        void open(bool online = true, const std::string& mode = "test")
        {
            // Reachability has to be set before the push: a screen pushed offline sends no check
            // at all.
            harness.network.setReachable(online);
            screen = std::make_shared<OlaView>();
            screen->payment = ModesHarness::payment("{}", mode);
            screen->payment->phone = "9876543210";
            screen->paymentCallback = callback;
            screen->payableAmount = 250;
            screen->paymentMode = "ola";
            screen->selectedCoupon = std::vector<std::int64_t> { 3, 7 };
            harness.push(screen);
        }
        // Running the clock until idle lets the reply's effects reach the screen before the caller
        // reads it. Tests check the result first, so a reply that was not taken shows up there and
        // not as a puzzling label.
        bool answer(const HttpResponse& response)
        {
            const bool answered = harness.network.http().answer(response, "/webservice/getOlaMoneyEligibility");
            harness.time->runUntilIdle();
            return answered;
        }
        // The screen gives only weak pointers to its controls, hence the lock. A missing text
        // reads as "", so an expected empty title covers both cases.
        std::string title() const { return screen->lblTitle.lock()->text().value_or(""); }
        platform::Color titleColor() const { return screen->lblTitle.lock()->textColor(); }
        // The subtitle's text and colour while it shows; nothing while hidden.
        std::optional<std::pair<std::string, platform::Color>> subtitle() const
        {
            const auto label = screen->lblSubTitle.lock();
            if (label->isHidden())
                return std::nullopt;
            // A visible label without text gives an empty string with its colour, which is not the
            // same as nothing: the reply {"status":true} expects the first, a refusal the second.
            return std::pair(label->text().value_or(""), label->textColor());
        }
        bool payEnabled() const { return screen->btnPay.lock()->isEnabled(); }
        bool refreshShown() const { return !screen->btnRefreshButton.lock()->isHidden(); }

        ModesHarness harness;
        std::shared_ptr<testing::RecordingCallBack> callback = std::make_shared<testing::RecordingCallBack>();
        // The last test resets this pointer to see who else keeps the screen; the helpers above
        // cannot be called after that.
        std::shared_ptr<OlaView> screen;
    };

    TEST_F(OlaViewTest, EveryEligibilityReplyLeavesTheScreenInItsState)
    {
        using platform::Color;
        const std::string eligible = "We will proceed with the mobile number +919876543210";
        const std::string unreadable = "The data couldn't be read because it isn't in the correct format.";
        // Only the text "true" and the boolean true count as eligible; "TRUE" and 1 are refusals,
        // whose message goes to both title and toast. The body "[1]" is valid JSON but no object,
        // and leaves an empty title and no toast, while "<html>" gives the unreadable text in both
        // places.
        const struct {
            HttpResponse reply;
            bool eligible;
            std::string title;
            Color titleColor;
            std::optional<std::pair<std::string, Color>> subtitle;
            std::optional<std::string> toast;
        } rows[] = {
            { HttpResponse::answer(200, R"({"status":"true","message":"Go ahead"})"), true, eligible, Color::black(),
                std::pair(std::string("Go ahead"), color::green), std::nullopt },
            { HttpResponse::answer(200, R"({"status":true})"), true, eligible, Color::black(),
                std::pair(std::string(), color::green), std::nullopt },
            { HttpResponse::answer(200, R"({"status":"TRUE","message":"No wallet"})"), false, "No wallet", Color::red(),
                std::nullopt, "No wallet" },
            { HttpResponse::answer(200, R"({"status":1,"message":"No wallet"})"), false, "No wallet", Color::red(),
                std::nullopt, "No wallet" },
            { HttpResponse::answer(200, "[1]"), false, "", Color::red(), std::nullopt, std::nullopt },
            { HttpResponse::answer(500, "<html>"), false, unreadable, Color::red(), std::nullopt, unreadable },
            { HttpResponse::failure("Could not connect to the server."), false, "Could not connect to the server.",
                Color::red(), std::nullopt, "Could not connect to the server." },
        };
        for (const auto& row : rows) {
            open();
            EXPECT_NE(platform::ActivityOverlay::find(*screen->view()), nullptr);
            EXPECT_EQ(title(), "Checking whether you can pay with this wallet...");
            EXPECT_FALSE(payEnabled());
            EXPECT_FALSE(refreshShown());
            ASSERT_TRUE(answer(row.reply)) << row.title;
            EXPECT_EQ(platform::ActivityOverlay::find(*screen->view()), nullptr);
            EXPECT_EQ(payEnabled(), row.eligible) << row.title;
            // After a reply exactly one way forward is offered: pay when eligible, refresh when
            // not. Before it, neither was.
            EXPECT_EQ(refreshShown(), !row.eligible) << row.title;
            EXPECT_EQ(title(), row.title);
            EXPECT_EQ(titleColor(), row.titleColor) << row.title;
            EXPECT_EQ(subtitle(), row.subtitle) << row.title;
            // An empty optional demands that no toast shows, so one must not linger from row to
            // row: "[1]" follows a row that showed "No wallet".
            EXPECT_EQ(ModesHarness::toastText(), row.toast) << row.title;
            harness.checkout->popToRootViewController(false);
        }
        EXPECT_TRUE(callback->reports.empty());
    }

    TEST_F(OlaViewTest, TheCheckPostsTheAccessKeyToTheEligibilityAddressOfTheRecordsGateway)
    {
        // Form encoding turns "AK 7&8" into "AK+7%268": the space becomes a plus, the ampersand
        // %26, and the 8 stays. A bare ampersand would start another field. A missing key still
        // sends the field, with an empty value.
        const struct {
            std::string mode;
            std::optional<std::string> accessKey;
            std::string address;
            std::string body;
        } rows[] = {
            { "test", "AK-7", ModesHarness::testBase + "/webservice/getOlaMoneyEligibility", "access_key=AK-7" },
            { "production", "AK 7&8", ModesHarness::liveBase + "/webservice/getOlaMoneyEligibility", "access_key=AK+7%268" },
            { "test", std::nullopt, ModesHarness::testBase + "/webservice/getOlaMoneyEligibility", "access_key=" },
        };
        for (const auto& row : rows) {
            // open() does not fit here: it pushes the screen at once, and the access key has to be
            // on the payment before the push.
            harness.network.setReachable(true);
            screen = std::make_shared<OlaView>();
            screen->payment = ModesHarness::payment("{}", row.mode);
            screen->payment->access_token = row.accessKey;
            harness.push(screen);
            const auto requests = harness.network.http().requests();
            ASSERT_FALSE(requests.empty());
            const auto& check = requests.back();
            EXPECT_EQ(check.url.text(), row.address);
            EXPECT_EQ(check.method, "POST");
            EXPECT_EQ(check.value("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
            EXPECT_EQ(check.value("Accept"), "application/json; charset=utf-8");
            EXPECT_EQ(check.body, row.body);
            harness.checkout->popToRootViewController(false);
        }
    }

    TEST_F(OlaViewTest, RefreshAsksAgainAndPayGoesToTheBankPageWithTheWalletForm)
    {
        open();
        ASSERT_TRUE(answer(HttpResponse::failure("The request timed out.")));
        // The first check has already had its failure reply, so the next answer needs the new
        // request that this handler sends.
        screen->btnRefresh(nullptr);
        ASSERT_TRUE(answer(HttpResponse::answer(200, R"({"status":"true","message":"Go ahead"})")));
        EXPECT_TRUE(payEnabled());
        EXPECT_FALSE(refreshShown());
        screen->btnPayAction(nullptr);
        harness.time->runUntilIdle();
        const auto bankPage = harness.topAs<WebPaymentViewController>();
        ASSERT_TRUE(bankPage);
        // open() sets no access key, so "AK-7" comes from the harness's payment. Only the listed
        // keys are compared; further fields in the form do not fail the test.
        const BankPage::Params expected { { "access_key", "AK-7" }, { "saved_card_id", "" }, { "paymentoption", "olaview" },
            { "checkboxdebit", "" }, { "cardType", "" }, { "selected_coupon", "[3, 7]" }, { "saved_card_cvv", "" },
            { "discount_code", "" } };
        for (const auto& [key, value] : expected)
            EXPECT_EQ(bankPage->data().at(key), value) << key;
    }

    TEST_F(OlaViewTest, OfflineNoCheckIsSentAndNoneIsAnnounced)
    {
        open(false);
        EXPECT_TRUE(harness.network.http().requests().empty());
        EXPECT_EQ(ModesHarness::toastText(), "No Internet Connection!");
        EXPECT_FALSE(payEnabled());
        EXPECT_FALSE(refreshShown());
        // The title stays empty instead of showing the "Checking" text, so the offline case stops
        // before any progress is announced.
        EXPECT_EQ(title(), "");
        EXPECT_EQ(platform::ActivityOverlay::find(*screen->view()), nullptr);
    }

    TEST_F(OlaViewTest, AnEligibilityReplyAfterTheCustomerLeftIsStillAppliedToTheScreen)
    {
        open();
        harness.checkout->popToRootViewController(false);
        harness.time->runUntilIdle();
        // Strong references are taken while the screen still exists, so that both controls can be
        // read after it is gone.
        const auto headline = screen->lblTitle.lock();
        const auto pay = screen->btnPay.lock();
        ASSERT_FALSE(pay->isEnabled());
        const std::weak_ptr<OlaView> left = screen;
        // The pop and this reset end the navigation's and the fixture's hold on the screen; what
        // still keeps it alive is the pending request.
        screen.reset();
        EXPECT_FALSE(left.expired()) << "the request keeps the screen until its reply";
        EXPECT_TRUE(answer(HttpResponse::answer(200, R"({"status":"true","message":"Go ahead"})")));
        EXPECT_EQ(headline->text(), "We will proceed with the mobile number +919876543210");
        EXPECT_TRUE(pay->isEnabled());
        // With the reply applied, the last owner lets go. A lasting ownership cycle between screen
        // and request would show here.
        EXPECT_TRUE(left.expired());
        EXPECT_EQ(harness.top(), harness.root);
        EXPECT_TRUE(callback->reports.empty());
    }

} // namespace
} // namespace tarnwick
