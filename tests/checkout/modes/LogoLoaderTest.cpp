/*
 * Checks how a LogoLoader fills an image view from a path below a gateway address, using a faked
 * network and virtual time. A show either takes the image from the shared cache at once or puts up
 * the default icon and starts a download, whose answer lands only when the test runs the clock.
 * Views, cache and request count are then compared, so each test can tell a cache hit from a fetch
 * and a late answer from a current one.
 */
#include "checkout/modes/LogoLoader.h"

#include "ModesTestSupport.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::Color;
    using platform::HttpResponse;
    using testing::ModesHarness;

    // The whole 8 by 8 square has one fill, so a single pixel is enough to tell which logo was
    // decoded.
    std::string svg(const char* fill)
    {
        return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' fill='")
            + fill + "'/></svg>";
    }
    // The colour in the middle of what the view shows; clear for no image.
    Color shown(const platform::ImageView& view)
    {
        // Point (4, 4) lies well inside the 8 by 8 square that svg() draws, away from any edge
        // blending.
        return view.image() ? view.image()->colorAt({ 4, 4 }) : Color::clear();
    }

    class LogoLoaderTest : public ::testing::Test {
    protected:
        // Counts the requests the fake client has recorded; an unchanged count after a show proves
        // that the cache served it.
        std::size_t fetches() const { return harness.network.http().requests().size(); }
        void show(const std::string& path, const std::shared_ptr<platform::ImageView>& target = nullptr)
        {
            loader->show(target ? target : view, ModesHarness::testBase, path);
        }

        // Declared first, so the harness is built before the loader and views and destroyed after
        // them.
        ModesHarness harness;
        // Green differs from the red and blue logos served below, so the default cannot pass for a
        // download.
        const platform::Image defaultIcon = *platform::Image::fromData(svg("#00ff00"));
        std::shared_ptr<LogoLoader::ImageCache> cache = std::make_shared<LogoLoader::ImageCache>();
        // Built from the two members above it, so cache and defaultIcon must stay declared before
        // the loader.
        std::shared_ptr<LogoLoader> loader = std::make_shared<LogoLoader>(cache, defaultIcon);
        std::shared_ptr<platform::ImageView> view = std::make_shared<platform::ImageView>();
    };

    TEST_F(LogoLoaderTest, ADownloadedLogoIsShownAndCachedUnderItsName)
    {
        harness.network.http().respond("/logos/a/red.svg", HttpResponse::answer(200, svg("red")));
        show("/logos/a/red.svg");
        // The clock has not run yet, so the answer cannot have landed and the placeholder must be
        // visible.
        EXPECT_EQ(view->image(), defaultIcon);
        harness.time->runUntilIdle();
        EXPECT_EQ(shown(*view), Color::red());
        ASSERT_EQ(fetches(), 1U);
        EXPECT_EQ(harness.network.http().requests()[0].url.text(), ModesHarness::testBase + "/logos/a/red.svg");
        // The key is the last path component alone, not the full path or address.
        EXPECT_TRUE(cache->object("red.svg"));

        // Another bank whose path ends in the same name shares the cached logo, without a download.
        const auto other = std::make_shared<platform::ImageView>();
        // The clock is not run after this call: a cached logo has to appear within show() itself.
        show("/logos/b/red.svg", other);
        EXPECT_EQ(shown(*other), Color::red());
        EXPECT_EQ(fetches(), 1U);
    }

    TEST_F(LogoLoaderTest, PathsWithoutALogoShowTheDefaultIconAndFetchNothing)
    {
        // None of these begins with a slash. Joined directly to a base without a trailing slash,
        // the last one would turn the base's host into user information and name another server.
        for (const std::string path : { "NA", "", "logo.svg", "@evil.example/logo.svg" }) {
            show(path);
            harness.time->runUntilIdle();
            EXPECT_EQ(view->image(), defaultIcon) << path;
        }
        EXPECT_EQ(fetches(), 0U);
    }

    TEST_F(LogoLoaderTest, FailuresAndUndecodableBytesShowTheDefaultIconAndCacheNothing)
    {
        // A 200 status is not enough; the body must also decode as an image before it is shown or
        // cached.
        harness.network.http().respond("/logos/text.svg", HttpResponse::answer(200, "this is not an image"));
        show("/logos/text.svg");
        harness.time->runUntilIdle();
        EXPECT_EQ(view->image(), defaultIcon);
        show("/logos/missing.svg");
        harness.time->runUntilIdle();
        EXPECT_EQ(view->image(), defaultIcon);
        EXPECT_EQ(cache->count(), 0U);

        // Nothing was cached, so showing the bank again downloads again.
        harness.network.http().respond("/logos/missing.svg", HttpResponse::answer(200, svg("blue")));
        show("/logos/missing.svg");
        harness.time->runUntilIdle();
        EXPECT_EQ(shown(*view), Color::blue());
        // One request for text.svg and two for missing.svg.
        EXPECT_EQ(fetches(), 3U);
    }

    TEST_F(LogoLoaderTest, AReusedViewShowsOnlyTheBankItShowsNow)
    {
        harness.network.http().respond("/logos/red.svg", HttpResponse::answer(200, svg("red")));
        harness.network.http().respond("/logos/blue.svg", HttpResponse::answer(200, svg("blue")));
        show("/logos/red.svg");
        // Both downloads are started for the same view before either is answered, so the red
        // answer arrives for a view that has moved on.
        show("/logos/blue.svg");
        harness.time->runUntilIdle();
        EXPECT_EQ(shown(*view), Color::blue());
        // The late logo still went into the cache for its own bank.
        EXPECT_TRUE(cache->object("red.svg"));

        // The fill served here is not the default icon's #00ff00, so a late logo could not be
        // mistaken for the default.
        harness.network.http().respond("/logos/green.svg", HttpResponse::answer(200, svg("#000080")));
        show("/logos/green.svg");
        // A path that starts no download must still displace the pending one, or the logo
        // requested just before would overwrite the default icon.
        show("NA");
        harness.time->runUntilIdle();
        EXPECT_EQ(view->image(), defaultIcon);
    }

    TEST_F(LogoLoaderTest, ALogoTheServerHoldsIsAnOrdinaryRequestThatLandsWhenItComes)
    {
        // No answer is registered for this path, so the request stays open until answer() names
        // it.
        show("/logos/held.svg");
        harness.time->runUntilIdle();
        // Under way as a request of the client (which ends with the application), not as a thread
        // blocked on the download.
        EXPECT_EQ(harness.network.http().waitingCount(), 1U);
        EXPECT_EQ(view->image(), defaultIcon);
        ASSERT_TRUE(harness.network.http().answer(HttpResponse::answer(200, svg("red")), "/logos/held.svg"));
        harness.time->runUntilIdle();
        EXPECT_EQ(shown(*view), Color::red());
    }

    TEST_F(LogoLoaderTest, ADownloadOutlivingItsViewChangesNothing)
    {
        harness.network.http().respond("/logos/red.svg", HttpResponse::answer(200, svg("red")));
        show("/logos/red.svg");
        view.reset();
        // The test gives up its references to both view and loader while the request is pending;
        // the cache, still held by the fixture, must receive the logo all the same.
        loader.reset();
        harness.time->runUntilIdle();
        EXPECT_TRUE(cache->object("red.svg"));
    }

} // namespace
} // namespace tarnwick
