/*
 * A check box holds one boolean and shows it as one of two images, and these tests follow that
 * value through taps, assignments and what assistive technologies read. The order of set-up
 * matters: the scene's action is attached first and awakeFromNib adds the box's own action after
 * it, so on a tap the scene still reads the old value. A box that is never woken has no action of
 * its own and stays as it is when tapped.
 */
#include "../AccessibleSeen.h"
#include "checkout/kit/CheckBox.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tarnwick;
using platform::ControlState;
using platform::testing::ControlDriver;

namespace {

// A scene's box: built, its storyboard action attached, then woken.
class CheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Serves only as the target's identity when actions are looked up later; the number in it
        // is not read.
        screenAction = std::make_shared<int>(0);
        box->addTarget(screenAction, "cvvCheckBoxTapped:", [this](platform::Control&) { seenByScreen.push_back(box->isChecked()); });
        // Must follow addTarget. Waking the box first would put its flip ahead of the scene's
        // action, and seenByScreen would then record the new value.
        box->awakeFromNib();
    }

    std::optional<platform::Image> shown() const { return box->image(ControlState::normal); }

    std::shared_ptr<CheckBox> box = std::make_shared<CheckBox>(platform::Rect(0, 0, 24, 24));
    std::shared_ptr<int> screenAction;
    std::vector<bool> seenByScreen;
};

TEST_F(CheckBoxTest, TheImagesAreTheBundledOnes)
{
    ASSERT_TRUE(box->checkedImage && box->uncheckedImage);
    EXPECT_EQ(box->checkedImage, platform::Image::named("checkbox_check"));
    EXPECT_EQ(box->uncheckedImage, platform::Image::named("checkbox_uncheck"));
    EXPECT_NE(box->checkedImage, box->uncheckedImage);
}

TEST_F(CheckBoxTest, TapsFlipAfterTheScenesOwnActionHasRead)
{
    struct Step {
        bool checkedAfter;
        bool screenSaw;
    };
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(shown(), box->uncheckedImage);
    // On the first tap the scene's action records false, then the box turns true. The second tap
    // records true and turns it back, so the scene is one step behind each time.
    for (const auto& step : { Step { true, false }, Step { false, true }, Step { true, false } }) {
        ASSERT_TRUE(ControlDriver::tap(*box));
        EXPECT_EQ(box->isChecked(), step.checkedAfter);
        EXPECT_EQ(shown(), step.checkedAfter ? box->checkedImage : box->uncheckedImage);
        EXPECT_EQ(seenByScreen.back(), step.screenSaw);
    }
    // Actions are listed per target: the scene's target and the box itself each hold exactly one,
    // so waking the box did not displace the scene's.
    EXPECT_EQ(box->actions(screenAction.get(), platform::ControlEvent::touchUpInside), std::vector<std::string> { "cvvCheckBoxTapped:" });
    EXPECT_EQ(box->actions(box.get(), platform::ControlEvent::touchUpInside), std::vector<std::string> { "buttonClickedWithSender:" });
}

TEST_F(CheckBoxTest, AssignmentsSetTheImageEvenWhenTheValueStays)
{
    box->setIsChecked(true);
    EXPECT_EQ(shown(), box->checkedImage);
    ControlDriver::tap(*box);
    EXPECT_FALSE(box->isChecked());

    // Clears the image while the value is already false. Only a setter that refreshes the image
    // without first checking for a change can bring it back below.
    box->setImage(std::nullopt, ControlState::normal);
    box->setImage(box->checkedImage, ControlState::selected);
    box->setIsChecked(false);
    EXPECT_EQ(shown(), box->uncheckedImage);
    EXPECT_EQ(box->image(ControlState::selected), box->checkedImage); // other states untouched
}

TEST_F(CheckBoxTest, OnlyItsOwnClickFlipsIt)
{
    // The click handler compares its sender with the box itself, so another button or null leaves
    // both value and image alone.
    platform::Button other;
    box->buttonClicked(&other);
    box->buttonClicked(nullptr);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(shown(), box->uncheckedImage);
    box->buttonClicked(box.get());
    EXPECT_TRUE(box->isChecked());
}

TEST_F(CheckBoxTest, AssistiveTechnologiesReadACheckBoxCheckedAsItsStateAndNamedByItsWords)
{
    using tarnwick::testing::AccessibleSeen;
    auto words = std::make_shared<platform::Label>();
    words->setText("Save this card for faster payments");
    box->attachLabel(words);
    // The steps build on each other: each starts from the state the one before left, so their
    // order cannot be changed freely.
    const struct {
        const char* step;
        std::function<void()> act;
        bool checked;
    } steps[] = {
        { "woken", [] {}, false },
        { "tapped", [this] { ControlDriver::tap(*box); }, true },
        { "tapped again", [this] { ControlDriver::tap(*box); }, false },
        { "assigned true", [this] { box->setIsChecked(true); }, true },
        { "assigned false", [this] { box->setIsChecked(false); }, false },
    };
    for (const auto& step : steps) {
        step.act();
        const auto seen = AccessibleSeen::of(*box);
        EXPECT_EQ(seen.role, QAccessible::CheckBox) << step.step;
        EXPECT_EQ(seen.name, "Save this card for faster payments") << step.step << ": its words, not its image's name";
        EXPECT_TRUE(seen.checkable) << step.step;
        EXPECT_EQ(seen.checked, step.checked) << step.step;
    }
}

TEST(CheckBoxFromCode, HasNoTapActionAndNoImageUntilAssigned)
{
    // No awakeFromNib here, hence no tap action and no first image.
    auto box = std::make_shared<CheckBox>(platform::Rect(0, 0, 24, 24));
    EXPECT_FALSE(box->image(ControlState::normal));
    ControlDriver::tap(*box);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->image(ControlState::normal));
    // The value was false before too, yet assigning it is what gives the box its first image.
    box->setIsChecked(false);
    EXPECT_EQ(box->image(ControlState::normal), box->uncheckedImage);
}

} // namespace
