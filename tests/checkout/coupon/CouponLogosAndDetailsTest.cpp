/*
 * Checks which logo pictures the coupon rows and the details page show, and which addresses are
 * read to get them. The fixture answers HTTP requests with canned replies and opens the coupon
 * screen on one JSON reply; tests then look at row cells, or tap a row's button to reach its
 * details page. Pictures are told apart by the colour of one pixel, and traffic by the recorded
 * request addresses. Loading finishes only as the harness's time runs, so a picture is read after
 * runUntilIdle().
 */
#include "checkout/coupon/CouponDetails.h"

#include "CouponTestSupport.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::Color;
    using platform::HttpResponse;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using testing::CouponHarness;

    // One flat colour over the whole 8 by 8 picture, so a single pixel is enough to tell which
    // logo was loaded.
    std::string svg(const char* fill)
    {
        return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' fill='")
            + fill + "'/></svg>";
    }
    // Samples the middle of the picture svg() makes. A view without an image gives clear, so the
    // comparison fails with a readable colour instead of dereferencing nothing.
    Color shown(const platform::ImageView& view)
    {
        return view.image() ? view.image()->colorAt({ 4, 4 }) : Color::clear();
    }

    // Logos on the gateway (a blank in one address, an escape already in another), elsewhere, and none.
    const std::string logosReply = R"({"data":{"amount":1000,"cashback_percentage":10},"coupons":[
        {"id":1,"brand":"RED rides","title":"Ride","tnc":"T&C: none","image_location":"https://trial.gateway.test/images/coupons/red logo.svg"},
        {"id":2,"brand":"blue","image_location":"https://trial.gateway.test/images/coupons/blue%20logo.svg"},
        {"id":3,"image_location":"https://elsewhere.example/images/coupons/red.svg"},
        {"id":4,"image_location":"http://trial.gateway.test/images/coupons/red.svg"},
        {"id":5,"image_location":"ftp://trial.gateway.test/images/coupons/red.svg"},
        {"id":6,"brand":42,"title":"No logo"},
        {"id":7,"image_location":"https://trial.gateway.test/images/coupons/broken.svg"}]})";

    class CouponLogosTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            auto& http = harness.network.http();
            // Only the escaped path has an answer, so the blank in the reply's address must become
            // %20 for the red logo to appear.
            http.respondAlways("/images/coupons/red%20logo.svg", HttpResponse::answer(200, svg("red")));
            http.respondAlways("/images/coupons/blue%20logo.svg", HttpResponse::answer(200, svg("blue")));
            // Status 200 with a body that is no picture: the request succeeds and the decoding is
            // what fails.
            http.respondAlways("/images/coupons/broken.svg", HttpResponse::answer(200, "no image here"));
            ASSERT_NE(harness.open(logosReply), nullptr);
            harness.time->runUntilIdle();
        }
        // Addresses in the order they were requested, repeats included, so tests can check order
        // as well as count.
        std::vector<std::string> fetched() const
        {
            std::vector<std::string> urls;
            for (const auto& request : harness.network.http().requests())
                urls.push_back(request.url.text());
            return urls;
        }
        std::shared_ptr<CouponDetails> openDetails(int row)
        {
            ControlDriver::tap(*harness.row(row)->viewDetails.lock());
            harness.time->runUntilIdle();
            return harness.topAs<CouponDetails>();
        }

        CouponHarness harness;
        const platform::Image defaultIcon = *platform::Image::named("NetBIcon");
    };

    TEST_F(CouponLogosTest, RowsShowLogosFromTheGatewayOnlyEncodedOnceAndCached)
    {
        // Looks the cell up again on each call, which scrolls its row into view, then lets pending
        // loads finish before the image is read.
        const auto logo = [this](int row) {
            const auto image = harness.row(row)->couponImage.lock();
            harness.time->runUntilIdle();
            return image;
        };
        EXPECT_EQ(shown(*logo(0)), Color::red());
        EXPECT_EQ(shown(*logo(1)), Color::blue());
        // Rows 2 to 4 have another host, http and ftp; row 5 has no address and row 6 has
        // undecodable data.
        for (const int row : { 2, 3, 4, 5, 6 })
            EXPECT_EQ(logo(row)->image(), defaultIcon) << row;
        const std::vector<std::string> expected { "https://trial.gateway.test/images/coupons/red%20logo.svg",
            "https://trial.gateway.test/images/coupons/blue%20logo.svg",
            "https://trial.gateway.test/images/coupons/broken.svg" };
        // Exact equality also shows that rows 2 to 5 sent no request, and that the existing %20
        // was not escaped again to %2520.
        EXPECT_EQ(fetched(), expected);

        // Configured again, rows come from the cache; the broken logo was not cached and is read again.
        EXPECT_EQ(shown(*logo(0)), Color::red());
        EXPECT_EQ(shown(*logo(1)), Color::blue());
        EXPECT_EQ(logo(6)->image(), defaultIcon);
        const auto urls = fetched();
        // Only index 2, the broken logo, may occur more than once.
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(std::count(urls.begin(), urls.end(), expected[i]) > 1, i == 2) << expected[i];
    }

    TEST_F(CouponLogosTest, DetailsOpenOnlineWithTheirRowsEntry)
    {
        harness.network.setReachable(false);
        // Offline, the tap must leave the coupon screen on top and only raise the toast.
        ControlDriver::tap(*harness.row(1)->viewDetails.lock());
        harness.time->runUntilIdle();
        EXPECT_EQ(harness.top(), harness.screen);
        EXPECT_EQ(CouponHarness::toastText(), stringConstants::noInternetToastMessage);

        harness.network.setReachable(true);
        // Back by the bar's control, then by the scene's back action ("btnNavBack:").
        for (const int row : { 1, 0 }) {
            const auto details = openDetails(row);
            ASSERT_NE(details, nullptr) << row;
            EXPECT_EQ(details->couponData, harness.screen->couponList[static_cast<std::size_t>(row)]);
            if (row == 1)
                details->btnBackNav(nullptr);
            else
                details->btnNavBack(nullptr);
            harness.time->runUntilIdle();
            EXPECT_EQ(harness.top(), harness.screen) << row;
        }
        // The choice is the coupon screen's alone.
        EXPECT_TRUE(harness.payment->selected_coupon.empty());
    }

    TEST_F(CouponLogosTest, DetailsShowTheCapitalisedBrandTitleTermsAndLogo)
    {
        // The rows have already loaded logos during SetUp, so the page's own requests are counted
        // from here.
        const auto before = fetched().size();
        auto details = openDetails(0);
        ASSERT_NE(details, nullptr);
        harness.time->runUntilIdle();
        // "RED rides" becomes "Red Rides": the first letter of each word is raised and the rest
        // lowered.
        EXPECT_EQ(CouponHarness::text(details->couponProvider), "Red Rides");
        EXPECT_EQ(CouponHarness::text(details->couponTitle), "Ride");
        EXPECT_EQ(CouponHarness::text(details->couponTNC), "T&C: none");
        EXPECT_EQ(details->title(), stringConstants::navigationTitle());
        EXPECT_EQ(details->view()->backgroundColor(), color::mainViewBackground);
        // The blank is encoded here too, and the page reads its logo afresh each time it opens.
        EXPECT_EQ(shown(*details->couponLogo.lock()), Color::red());
        EXPECT_EQ(fetched().size(), before + 1);
        details->btnBackNav(nullptr);
        details = openDetails(0);
        harness.time->runUntilIdle();
        EXPECT_EQ(fetched().size(), before + 2);
        details->btnBackNav(nullptr);

        // Row 5 has the number 42 as its brand, which is shown as no text rather than as "42".
        details = openDetails(5);
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(CouponHarness::text(details->couponProvider), "<no text>");
        EXPECT_EQ(CouponHarness::text(details->couponTitle), "No logo");
        EXPECT_EQ(details->couponLogo.lock()->image(), defaultIcon);
        details->btnBackNav(nullptr);
        harness.time->runUntilIdle();

        details = openDetails(6);
        harness.time->runUntilIdle();
        EXPECT_EQ(details->couponLogo.lock()->image(), defaultIcon);
    }

    TEST_F(CouponLogosTest, DetailsWithoutAnEntryShowNothing)
    {
        // Pushed directly instead of through a row, so couponData was never filled in.
        const auto details = std::make_shared<CouponDetails>();
        harness.push(details);
        for (const auto& label : { details->couponProvider, details->couponTitle, details->couponTNC })
            EXPECT_EQ(CouponHarness::text(label), "<no text>");
        EXPECT_EQ(details->couponLogo.lock()->image(), defaultIcon);
    }

} // namespace
} // namespace tarnwick
