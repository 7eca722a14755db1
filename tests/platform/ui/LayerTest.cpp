/*
 * Builds small trees of views and layers and checks their order and parent links, their stored
 * shadow values and the pixels they draw. The drawing tests render a view or a gradient straight
 * to an image, with no window, and probe colours at chosen points. The gradient helper supplies
 * the layers, with two equal colours where a flat fill lets a probe be compared exactly.
 */
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewRenderer.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;

namespace {

// The colours run from left to right only, as the two points differ just in x. They are fractions
// of the layer, so {1, 0} is the right edge at any width.
std::shared_ptr<GradientLayer> gradient(Rect frame, Color from, Color to)
{
    auto layer = std::make_shared<GradientLayer>();
    layer->setFrame(frame);
    layer->setColors({ from, to });
    layer->setStartPoint({ 0, 0 });
    layer->setEndPoint({ 1, 0 });
    return layer;
}

TEST(Layer, SublayersKeepTheirOrderAndCanBeCountedAndRemoved)
{
    auto panel = std::make_shared<View>(Rect(0, 0, 375, 95));
    for (int run = 0; run < 3; ++run)
        panel->layer().addSublayer(gradient(Rect(0, 0, 375, 95), Color::blue(), Color::white()));
    ASSERT_EQ(panel->layer().sublayers().size(), 3u);

    // Held here, so that the layer can still be asked for its superlayer after its removal.
    const auto first = panel->layer().sublayers().front();
    auto bottom = gradient(Rect(0, 0, 10, 10), Color::red(), Color::red());
    panel->layer().insertSublayer(bottom, 0);
    EXPECT_EQ(panel->layer().sublayers().front(), bottom);
    EXPECT_EQ(bottom->superlayer(), &panel->layer());

    // The insertion made four layers; taking out the one that used to be first leaves three.
    first->removeFromSuperlayer();
    EXPECT_EQ(panel->layer().sublayers().size(), 3u);
    EXPECT_EQ(first->superlayer(), nullptr);

    auto other = std::make_shared<View>(Rect(0, 0, 10, 10));
    // Adding the layer elsewhere is enough to take it out of the panel, which drops from three to
    // two.
    other->layer().addSublayer(bottom);
    EXPECT_EQ(panel->layer().sublayers().size(), 2u) << "a layer has one superlayer";
}

TEST(Layer, ShadowOpacityIsKeptAsGiven)
{
    auto view = std::make_shared<View>(Rect(0, 0, 100, 40));
    // Above the usual range of 0 to 1, so clamping in the setter would show.
    view->layer().setShadowOpacity(1.5);
    view->layer().setShadowColor(std::nullopt);
    view->layer().setShadowPath(BezierPath::roundedRect(view->bounds(), 2));
    EXPECT_EQ(view->layer().shadowOpacity(), 1.5);
    EXPECT_EQ(view->layer().shadowColor(), std::nullopt);
    EXPECT_EQ(view->layer().shadowPath()->rect, Rect(0, 0, 100, 40));
}

// A layer added after a subview covers it until the subview is brought to the front, and later
// layers cover earlier ones.
TEST(Layer, LayersAndSubviewsDrawInTheOrderTheyCameIn)
{
    auto bar = std::make_shared<View>(Rect(0, 0, 100, 20));
    auto left = std::make_shared<View>(Rect(0, 0, 50, 20));
    auto right = std::make_shared<View>(Rect(50, 0, 50, 20));
    left->setBackgroundColor(Color::red());
    right->setBackgroundColor(Color::red());
    bar->addSubview(left);
    bar->addSubview(right);
    // Green is the full 20 high and blue only the top 10, so at x = 10 a probe at y = 5 meets blue
    // and one at y = 15 meets green, both over the red left view. x = 60 falls in the right view,
    // which starts at 50.
    bar->layer().addSublayer(gradient(Rect(0, 0, 100, 20), Color::green(), Color::green()));
    bar->layer().addSublayer(gradient(Rect(0, 0, 100, 10), Color::blue(), Color::blue()));
    bar->bringSubviewToFront(right.get());

    const auto image = ViewRenderer::render(*bar, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size { 100, 20 }));
    EXPECT_EQ(image->colorAt({ 10, 5 }), Color::blue()) << "the later layer covers the earlier one";
    EXPECT_EQ(image->colorAt({ 10, 15 }), Color::green()) << "a layer covers the subview added before it";
    EXPECT_EQ(image->colorAt({ 60, 5 }), Color::red()) << "a subview brought to the front covers both";
}

// Shadows are kept and copied: a second view's shadow must still be its own shape and shade.
TEST(Layer, EachViewCastsItsOwnShadow)
{
    // Both shadows share height, radius and opacity and differ in width and colour. Reusing a kept
    // shadow on the strength of the shared values alone would fail the probes below.
    const auto caster = [](Rect frame, Color color) {
        auto view = std::make_shared<View>(frame);
        view->setBackgroundColor(Color::white());
        view->layer().setShadowColor(color);
        view->layer().setShadowOpacity(1);
        view->layer().setShadowRadius(3);
        return view;
    };
    auto panel = std::make_shared<View>(Rect(0, 0, 140, 60));
    const auto wide = caster(Rect(10.5, 20, 60, 20), Color::red());
    const auto small = caster(Rect(90, 20, 20, 20), Color::blue());
    panel->addSubview(wide);
    panel->addSubview(small);
    // The first paint at each scale keeps each shadow's pieces; the second copies them.
    for (const double scale : { 1.0, 1.0, 2.0, 2.0 }) {
        const auto image = ViewRenderer::render(*panel, scale);
        ASSERT_TRUE(image);
        // The wide view ends at x = 70.5 and the small one at 110, so each probe lies 1 outside a
        // right edge, where only the shadow paints.
        const Color nearWide = image->colorAt({ 71.5, 30 });
        const Color nearSmall = image->colorAt({ 111, 30 });
        EXPECT_GT(nearWide.a, 0.1) << scale;
        EXPECT_GT(nearWide.r, nearWide.b) << scale;
        EXPECT_GT(nearSmall.a, 0.1) << scale;
        EXPECT_GT(nearSmall.b, nearSmall.r) << "the blue shadow is not the red one's copy, at " << scale;
        // A 60 wide shadow starting at the small view's 90 would run to 150 and colour this point.
        EXPECT_EQ(image->colorAt({ 130, 30 }).a, 0) << "nor as wide as the red one, at " << scale;
        // 9.5 past the wide view and 10 before the small one, beyond the reach of a shadow of
        // radius 3.
        EXPECT_EQ(image->colorAt({ 80, 30 }).a, 0) << "each shadow is as wide as its view, at " << scale;
        EXPECT_EQ(image->colorAt({ 40, 30 }), Color::white()) << "the view covers its own shadow, at " << scale;
    }
}

TEST(Layer, GradientLayersRenderIntoImages)
{
    const auto horizontal = gradient(Rect(0, 0, 100, 64), Color::black(), Color::white());
    const auto image = Image::render(*horizontal);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size { 100, 64 }));
    // Bounds rather than exact colours, since the probes sit just inside the ends: an even ramp
    // over 100 gives about 0.01 at x = 1 and 0.98 at x = 98.
    EXPECT_LT(image->colorAt({ 1, 30 }).r, 0.05);
    EXPECT_GT(image->colorAt({ 98, 30 }).r, 0.95);
    EXPECT_EQ(image->colorAt({ 50, 0 }), image->colorAt({ 50, 63 })) << "the same at every height";
    EXPECT_FALSE(Image::render(GradientLayer {})) << "an empty layer gives no image";
}

} // namespace
