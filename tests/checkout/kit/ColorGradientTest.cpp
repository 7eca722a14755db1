/*
 * Colours are followed from text to screen: hex strings become colours, colours become a gradient
 * layer, the layer is drawn into an image, and that image ends up behind a navigation bar. The bar
 * image is kept and handed out again for the same size and colours, so its tests vary one of these
 * at a time. The bar tests also change the appearance shared by new bars, which the fixture's
 * driver puts back.
 */
#include "checkout/host/ColorFromHex.h"
#include "checkout/kit/CheckoutViewController.h"
#include "checkout/kit/GradientImage.h"
#include "checkout/kit/NavigationBarBackground.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/NavigationBar.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace tarnwick;
using platform::Color;

namespace {

// Takes channels from 0 to 255 and scales them to the 0 to 1 range that Color uses; alpha is
// passed on as it is.
Color rgb(int r, int g, int b, double alpha = 1.0)
{
    return Color::rgba(r / 255.0, g / 255.0, b / 255.0, alpha);
}

TEST(ColorFromHex, ReadsShortAndLongFormsByCharacterCount)
{
    struct Case {
        const char* text;
        Color expected;
    };
    // One leading "#" is dropped and the remaining characters are counted. Three digits are
    // doubled, so "abc" reads as aa, bb, cc, which is 170, 187, 204; six are read in pairs. A scan
    // that stops early keeps what it has read: "12G456" gives the number 0x12, which lands in
    // blue. The other lengths tried here give black.
    const Case cases[] = {
        { "#abc", rgb(170, 187, 204) },
        { "abc", rgb(170, 187, 204) },
        { "aabbcc", rgb(170, 187, 204) },
        { "1a3c96", rgb(26, 60, 150) },
        { "1A3C96", rgb(26, 60, 150) },
        { "#3587d9", rgb(53, 135, 217) },
        { "12G456", rgb(0, 0, 0x12) }, // six characters, but the scanner stops at G
        { "zzzzzz", rgb(0, 0, 0) },
        { " abcde", rgb(0x0a, 0xbc, 0xde) }, // the blank counts as a character; the scanner skips it
        { "##abc", rgb(0, 0, 0) }, // the second "#" stays: four characters, no form
        { "abcd", rgb(0, 0, 0) },
        { "", rgb(0, 0, 0) },
        { "\u20B9bc", rgb(0, 0, 0) }, // three characters, none a digit the scanner reads first
    };
    for (const auto& item : cases)
        EXPECT_EQ(colorFromHex(item.text), item.expected) << item.text;
}

TEST(ColorFromHex, KeepsTheGivenAlpha)
{
    EXPECT_EQ(colorFromHex("#3587d9", 0.25), rgb(53, 135, 217, 0.25));
    // Text without a readable digit still gives black with the requested alpha, not a transparent
    // colour.
    EXPECT_EQ(colorFromHex("zzzzzz", 0.5), rgb(0, 0, 0, 0.5));
}

TEST(GradientImage, MakesALeftToRightLayerAndDrawsItAtItsSize)
{
    const auto start = colorFromHex("1a3c96");
    const auto end = colorFromHex("3587d9");
    // The origin 5, 7 stays with the layer's frame, while the image drawn from it below takes over
    // only the size, 120 by 30.
    const auto layer = GradientImage::makeLayer(platform::Rect(5, 7, 120, 30), { start, end });
    EXPECT_EQ(layer->frame(), platform::Rect(5, 7, 120, 30));
    EXPECT_EQ(layer->colors(), (std::vector<Color> { start, end }));
    // Gradient points are fractions of the layer. Both have y = 0.5 and x runs from 0 to 1, so the
    // colour changes only from left to right.
    EXPECT_EQ(layer->startPoint(), (platform::Point { 0, 0.5 }));
    EXPECT_EQ(layer->endPoint(), (platform::Point { 1, 0.5 }));
    EXPECT_FALSE(layer->locations().has_value());

    const auto image = GradientImage::creatGradientImage(*layer);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (platform::Size { 120, 30 }));

    EXPECT_TRUE(GradientImage::makeLayer(platform::Rect(0, 0, 10, 10), {})->colors().empty());
    // A width of zero leaves nothing to draw on, so the result is empty and callers have to check
    // it.
    EXPECT_FALSE(GradientImage::creatGradientImage(*GradientImage::makeLayer(platform::Rect(0, 0, 0, 44), { start, end })));
}

TEST(BarGradientImage, IsDrawnOnceForEachSizeAndColours)
{
    const std::vector<Color> colors { colorFromHex("1a3c96"), colorFromHex("3587d9") };
    const platform::Size size { 375, 88 };
    const auto image = CheckoutViewController::barGradientImage(size, colors);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isResizable());
    EXPECT_EQ(image->size(), size);
    // The same pixels again, not a picture equal to them.
    EXPECT_EQ(CheckoutViewController::barGradientImage(size, colors), image);

    // One point inside the left and right edges, at half of the height of 88, where the colour is
    // close to the pure start or end colour.
    const platform::Point left { 1, 44 };
    const platform::Point right { 374, 44 };
    // Each variant differs from the first request in one respect: a colour, the order of colours,
    // the width or the height. An image stored under a key that left one of them out would come
    // back wrongly here.
    const auto red = CheckoutViewController::barGradientImage(size, { rgb(255, 0, 0), colors[1] });
    const auto reversed = CheckoutViewController::barGradientImage(size, { colors[1], colors[0] });
    const auto wider = CheckoutViewController::barGradientImage({ 800, 88 }, colors);
    const auto taller = CheckoutViewController::barGradientImage({ 375, 64 }, colors);
    ASSERT_TRUE(red && reversed && wider && taller);
    // Only the start colour was replaced, so the left edge differs while the right edge still
    // matches.
    EXPECT_NE(red->colorAt(left), image->colorAt(left));
    EXPECT_EQ(red->colorAt(right), image->colorAt(right));
    EXPECT_EQ(reversed->colorAt(left), image->colorAt(right));
    EXPECT_EQ(wider->size(), (platform::Size { 800, 88 }));
    EXPECT_EQ(taller->size(), (platform::Size { 375, 64 }));
    EXPECT_FALSE(CheckoutViewController::barGradientImage({ 0, 88 }, colors));
}

class NavigationBarBackgroundTest : public ::testing::Test {
protected:
    platform::testing::ScreenDriver driver; // restores the process-wide bar appearance afterwards
    std::shared_ptr<platform::NavigationBar> bar = std::make_shared<platform::NavigationBar>();
};

TEST_F(NavigationBarBackgroundTest, GradientCoversTheBarAndTheAreaAboveIt)
{
    struct Case {
        double top;
        double expectedHeight;
    };
    // The image is as high as the bar plus the space above it: 20 + 44 = 64, and 44 + 44 = 88 for
    // a taller top area. A bar at the very top needs just its own 44.
    for (const auto& item : { Case { 20, 64 }, Case { 0, 44 }, Case { 44, 88 } }) {
        bar->setFrame(platform::Rect(0, item.top, 375, 44));
        NavigationBarBackground::setGradientBackground(*bar, { Color::red(), Color::blue() });
        ASSERT_TRUE(bar->backgroundImage());
        EXPECT_EQ(bar->backgroundImage()->size(), (platform::Size { 375, item.expectedHeight })) << item.top;
    }
    // Set but empty, which is not the same as unset: the optional holds an image that has no
    // content.
    ASSERT_TRUE(platform::NavigationBar::appearance().shadowImage);
    EXPECT_TRUE(platform::NavigationBar::appearance().shadowImage->isEmpty());
}

TEST_F(NavigationBarBackgroundTest, ABarWithoutAreaGetsNoImageAndNothingFails)
{
    bar->setFrame(platform::Rect(0, 0, 0, 0));
    NavigationBarBackground::setGradientBackground(*bar, { Color::red(), Color::blue() });
    EXPECT_FALSE(bar->backgroundImage());
}

TEST_F(NavigationBarBackgroundTest, NormalBackgroundIsPlainWhiteHereAndForNewBars)
{
    bar->setFrame(platform::Rect(0, 20, 375, 44));
    // The gradient goes on first so that the plain background has something to replace.
    NavigationBarBackground::setGradientBackground(*bar, { Color::red(), Color::blue() });
    NavigationBarBackground::setNormalBackground(*bar);
    EXPECT_EQ(bar->backgroundColor(), Color::white());
    ASSERT_TRUE(bar->backgroundImage());
    EXPECT_TRUE(bar->backgroundImage()->isEmpty());
    ASSERT_TRUE(platform::NavigationBar::appearance().backgroundImage);
    EXPECT_TRUE(platform::NavigationBar::appearance().backgroundImage->isEmpty());
    // The shadow image is left as the gradient set it.
    EXPECT_TRUE(platform::NavigationBar::appearance().shadowImage);
}

} // namespace
