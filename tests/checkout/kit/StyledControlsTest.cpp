/*
 * Checks the two ways in which kit controls apply their look. The Design classes run the caller's
 * setup function and then put their own colours over it, so the first test sets clashing values
 * there and reads back which survive. viewOfShadow instead copies its public fields to its layer
 * during a layout pass, so the second test changes fields and compares the layer before and after
 * a forced layout.
 */
#include "checkout/kit/buttonDesign.h"
#include "checkout/kit/buttonOnlyTitleDesign.h"
#include "checkout/kit/lbleDesign.h"
#include "checkout/kit/textFiledDesign.h"
#include "checkout/kit/textViewDesign.h"
#include "checkout/kit/viewDesign.h"
#include "checkout/kit/viewOfShadow.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/Layer.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tarnwick;
using platform::Color;
using platform::ControlState;

namespace {

// Dividing by 255.0 matters: integer division would turn every channel below 255 into 0.
Color rgb(int r, int g, int b)
{
    return Color::rgba(r / 255.0, g / 255.0, b / 255.0);
}

TEST(StyledControls, TheClassColoursReplaceTheScenesAndNothingElse)
{
    const Color blue = Color::blue();
    // Generic, so one function serves buttons, labels and views. Blue is none of the kit's
    // colours, so where blue survives the class left that setting alone.
    const auto scene = [&](auto& control) {
        control.setFrame(platform::Rect(1, 2, 100, 40));
        control.setBackgroundColor(blue);
    };
    // Two states are set because the class replaces the title colour of the normal state alone;
    // the highlighted red must come through.
    const buttonDesign green([&](platform::Button& button) {
        scene(button);
        button.setTitleColor(blue, ControlState::normal);
        button.setTitleColor(Color::red(), ControlState::highlighted);
    });
    EXPECT_EQ(green.backgroundColor(), rgb(162, 205, 58));
    EXPECT_EQ(green.titleColor(ControlState::normal), Color::white());
    EXPECT_EQ(green.titleColor(ControlState::highlighted), Color::red());
    EXPECT_EQ(green.frame(), platform::Rect(1, 2, 100, 40));

    const buttonOnlyTitleDesign titleOnly([&](platform::Button& button) { scene(button); });
    EXPECT_EQ(titleOnly.backgroundColor(), Color::white());
    EXPECT_EQ(titleOnly.titleColor(ControlState::normal), rgb(106, 49, 144));

    const lbleDesign label([&](platform::Label& made) {
        scene(made);
        made.setTextColor(blue);
    });
    EXPECT_EQ(label.textColor(), rgb(106, 49, 144));
    // For a label the class takes over the text colour but not the background.
    EXPECT_EQ(label.backgroundColor(), blue);

    const textFiledDesign field([&](platform::TextField& made) { made.setTextColor(blue); });
    EXPECT_EQ(field.textColor(), rgb(189, 189, 189));
    const textViewDesign text([&](platform::TextView& made) { made.setTextColor(blue); });
    EXPECT_EQ(text.textColor(), rgb(189, 189, 189));
    const viewDesign panel([&](platform::View& made) { scene(made); });
    EXPECT_EQ(panel.backgroundColor(), rgb(106, 49, 144));
    EXPECT_EQ(panel.layer().cornerRadius(), 0);
}

TEST(ViewOfShadow, TheLayerTakesTheValuesAtEachLayoutPass)
{
    auto panel = std::make_shared<viewOfShadow>(platform::Rect(0, 0, 100, 40));
    // Starts as true so that the false below must come from the layout pass. A layer that masks to
    // its bounds would clip the shadow outside them.
    panel->layer().setMasksToBounds(true);
    platform::testing::ControlDriver::layout(*panel);
    // Bound once and read again after later changes, so the checks below see the live layer.
    const auto& layer = panel->layer();
    EXPECT_EQ(layer.cornerRadius(), 2);
    EXPECT_FALSE(layer.masksToBounds());
    EXPECT_EQ(layer.shadowOffset(), (platform::Size { 0, 1 }));
    EXPECT_EQ(layer.shadowColor(), Color::lightGray());
    EXPECT_EQ(layer.shadowOpacity(), 1.5);
    EXPECT_EQ(layer.shadowPath(), platform::BezierPath::roundedRect(platform::Rect(0, 0, 100, 40), 2));

    // The colour is optional, and an empty one must reach the layer as no colour rather than keep
    // the old light grey.
    panel->shadowColor.reset();
    panel->cornerRadius = 6;
    panel->shadowOffsetHeight = 3;
    EXPECT_EQ(layer.cornerRadius(), 2); // nothing until the next pass
    // The new width shows that the shadow path is rebuilt from the current bounds and radius, here
    // 200 by 40 with 6.
    panel->setFrame(platform::Rect(0, 0, 200, 40));
    platform::testing::ControlDriver::layout(*panel);
    EXPECT_FALSE(layer.shadowColor());
    EXPECT_EQ(layer.cornerRadius(), 6);
    EXPECT_EQ(layer.shadowOffset(), (platform::Size { 0, 3 }));
    EXPECT_EQ(layer.shadowPath(), platform::BezierPath::roundedRect(platform::Rect(0, 0, 200, 40), 6));
}

} // namespace
