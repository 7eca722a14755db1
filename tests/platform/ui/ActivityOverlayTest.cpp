/*
 * Checks that showing and hiding a busy overlay on a view can each be repeated without stacking
 * overlays or failing when none is there.
 */
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;

namespace {

TEST(ActivityOverlay, ShowsOneCentredSpinningIndicatorPerViewWhateverTheCalls)
{
    auto view = std::make_shared<View>(Rect(0, 64, 375, 600));
    ActivityOverlay::hide(*view);
    EXPECT_EQ(ActivityOverlay::find(*view), nullptr);

    ActivityOverlay::show(*view);
    ActivityOverlay::show(*view);
    ASSERT_EQ(view->subviews().size(), 1U);
    const auto overlay = ActivityOverlay::find(*view);
    ASSERT_NE(overlay, nullptr);
    // The centre is in the view's own coordinates, 375 / 2 and 600 / 2, so the view's y origin of
    // 64 plays no part.
    EXPECT_EQ(overlay->center(), (Point { 187.5, 300 }));
    EXPECT_TRUE(overlay->indicator().isAnimating());

    ActivityOverlay::hide(*view);
    ActivityOverlay::hide(*view);
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_FALSE(overlay->indicator().isAnimating());

    // A show after a hide builds a new overlay rather than bringing the old one back.
    ActivityOverlay::show(*view);
    EXPECT_NE(ActivityOverlay::find(*view), overlay);
}

} // namespace
