/*
 * Exercises two kit views that assemble themselves: a header loaded from a registered nib and a
 * wait box that works out its own frame. The header tests go through a shared nib registry, so
 * they register the real nib before loading it and put it back after replacing it. The spinner
 * tests add the box to parents of chosen sizes, because joining a superview triggers its layout,
 * and then read the frames, texts and stacking order of its parts.
 */
#include "checkout/kit/NibLoader.h"
#include "checkout/kit/Spinner.h"
#include "checkout/kit/TopContentView.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Nib.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

TEST(TopContentView, EachLoadIsAFreshHeaderWithItsOutletsConnected)
{
    // The nib name comes from the type and must match the key the registry uses, or loading finds
    // nothing.
    EXPECT_EQ(NibLoader::nibName<TopContentView>(), "TopContentView");
    TopContentView::registerNib();
    const auto first = TopContentView::loadNib();
    const auto second = TopContentView::loadNib();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // The outlets are weak, so lock() gives null unless the header's view tree keeps the subview
    // alive. isDescendant further shows that the outlet points into this header and not into
    // another load.
    for (const auto& outlet : { first->bgView.lock(), first->viewOfNav.lock() })
        EXPECT_TRUE(outlet && outlet->isDescendant(first.get()));
    for (const auto& label : { first->lblTitle, first->lblTotalAmount, first->lblConvenienceFee, first->lblPayableAmount })
        EXPECT_TRUE(label.lock() && label.lock()->isDescendant(first.get()));
    ASSERT_TRUE(first->imgBack.lock() && first->btnNavBack.lock());
    EXPECT_EQ(first->imgBack.lock()->image(), platform::Image::named("imgBack"));
    // The header itself is the target, so the button's tap arrives at the header under this action
    // name.
    EXPECT_EQ(first->btnNavBack.lock()->actions(first.get(), platform::ControlEvent::touchUpInside),
        std::vector<std::string> { "btnNavBack:" });
    // Were the label shared, a title set on one header would change the other.
    EXPECT_NE(first->lblTitle.lock(), second->lblTitle.lock());
}

TEST(TopContentView, NoHeaderWithoutTheNibOrWhenItMakesAnotherView)
{
    // Two failures, one result: with no nib registered, or with one that makes a plain View
    // instead of a TopContentView, loadNib returns null, so callers must check it.
    platform::Nib::unregisterNib("TopContentView");
    EXPECT_FALSE(TopContentView::loadNib());
    platform::Nib::registerNib("TopContentView", [] { return std::make_shared<platform::View>(); });
    EXPECT_FALSE(TopContentView::loadNib());
    // Registering again replaces the plain-view factory. Without this the registry would keep it
    // for tests that run later in the same process.
    TopContentView::registerNib();
    EXPECT_TRUE(TopContentView::loadNib());
}

class SpinnerTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::View> parent(double width, double height) const
    {
        return std::make_shared<platform::View>(platform::Rect(0, 0, width, height));
    }
    // GoogleTest builds a new fixture object for each test, so each starts with a box that has had
    // no superview.
    std::shared_ptr<Spinner> spinner = std::make_shared<Spinner>("Please wait");
};

TEST_F(SpinnerTest, LaysItselfOutBelowTheMiddleOfEachNewSuperview)
{
    struct Case {
        double width;
        double height;
        platform::Rect box;
        double labelWidth;
    };
    // In both rows the box is the parent's width divided by 1.7, centred across, with its top at
    // half the height: 340 / 1.7 = 200, x = (340 - 200) / 2 = 70, y = 600 / 2 = 300. The label is
    // 50 points narrower than the box.
    const Case cases[] = {
        { 340, 600, platform::Rect(70, 300, 200, 50), 150 },
        { 170, 300, platform::Rect(35, 150, 100, 50), 50 },
    };
    // An arbitrary frame, to show that layout overwrites whatever was set before.
    spinner->setFrame(platform::Rect(1, 2, 3, 4));
    for (const auto& item : cases) {
        const auto superview = parent(item.width, item.height);
        // The same box moves from one parent to the next, so the second pass must measure the new
        // superview and not keep the old numbers.
        superview->addSubview(spinner);
        EXPECT_EQ(spinner->frame(), item.box);
        EXPECT_EQ(spinner->activityIndictor->frame(), platform::Rect(5, 5, 40, 40));
        EXPECT_EQ(spinner->label->frame(), platform::Rect(41, 0, item.labelWidth, 50));
        EXPECT_EQ(spinner->background->frame(), spinner->bounds());
        EXPECT_EQ(spinner->vibrancyView->frame(), spinner->bounds());
    }
    EXPECT_EQ(spinner->layer().cornerRadius(), 8);
    EXPECT_TRUE(spinner->layer().masksToBounds());
    EXPECT_EQ(spinner->background->backgroundColor(), platform::Color::lightGray());
    EXPECT_EQ(spinner->label->textColor(), platform::Color::white());
    EXPECT_EQ(spinner->label->font(), platform::Font::boldSystemFont(14));
    EXPECT_EQ(spinner->label->textAlignment(), platform::TextAlignment::center);

    const platform::Rect before = spinner->frame();
    // With no superview left there is nothing to measure against, so the frame has to stay as it
    // was.
    spinner->removeFromSuperview();
    EXPECT_EQ(spinner->frame(), before);
}

TEST_F(SpinnerTest, TextReachesTheLabelAtLayoutShowAndEveryAssignment)
{
    EXPECT_FALSE(spinner->label->text()); // not before the first layout
    EXPECT_TRUE(spinner->activityIndictor->isAnimating());
    spinner->setText("Loading payment modes");
    EXPECT_EQ(spinner->label->text(), "Loading payment modes");
    // This parent lasts only until the end of the statement. The layout is done inside addSubview,
    // and the fixture's pointer keeps the box alive.
    parent(340, 600)->addSubview(spinner);
    EXPECT_EQ(spinner->label->text(), "Loading payment modes");

    spinner->hide();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_TRUE(spinner->activityIndictor->isAnimating());
    // Changes the label without telling the spinner, so show() has to write the stored text again
    // and not merely unhide the box.
    spinner->label->setText("stale");
    spinner->show();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_EQ(spinner->label->text(), "Loading payment modes");

    // The text is optional; clearing it must empty the label instead of leaving the last message.
    spinner->setText(std::nullopt);
    EXPECT_FALSE(spinner->label->text());
}

// A wait message longer than the box's line is shown whole, on as many lines as it needs, in a box grown
// for them; a short text again gives the box its one line. Given while the box shows, or before.
TEST_F(SpinnerTest, ALongTextWrapsAndTheBoxGrowsToShowAllOfIt)
{
    const auto superview = parent(375, 667);
    superview->addSubview(spinner);
    for (const char* text : { "The UPI request is being withdrawn...",
             "Your payment session has expired. The UPI request is being withdrawn..." }) {
        SCOPED_TRACE(text);
        spinner->setText(std::string(text));
        // Asks what height the text needs at the label's present width, so the check does not
        // depend on a fixed line count.
        const double needed = spinner->label->sizeThatFits(platform::Size { spinner->label->frame().width(), 0 }).height;
        EXPECT_GT(needed, 20) << "more than one line";
        EXPECT_GE(spinner->label->frame().height(), needed);
        // Box and label grow together, and downwards only: the top stays at 667 / 2 = 333.5.
        EXPECT_EQ(spinner->frame().height(), spinner->label->frame().height());
        EXPECT_EQ(spinner->background->frame(), spinner->bounds());
        EXPECT_EQ(spinner->frame().minY(), 667.0 / 2) << "its top edge stays on the middle line";

        // Here the text is known before there is a superview to measure, so the box must be sized
        // on joining one and end up with the same frame.
        const auto fresh = std::make_shared<Spinner>(std::string(text));
        parent(375, 667)->addSubview(fresh);
        EXPECT_EQ(fresh->frame(), spinner->frame()) << "the same box when given the text before";
    }
    // The height must also shrink back; 50 is the one-line height from the layout test.
    spinner->setText(std::string("Loading ..."));
    EXPECT_EQ(spinner->frame().height(), 50);
}

TEST_F(SpinnerTest, PartsAreStackedInOrderAboveTheLightBlur)
{
    EXPECT_EQ(spinner->effect(), platform::VisualEffect::blur(platform::BlurEffectStyle::light));
    EXPECT_EQ(spinner->vibrancyView->effect(), platform::VisualEffect::vibrancy(spinner->blurEffect));
    // Subviews draw in order, later ones on top, so the grey background must come first or it
    // would cover the indicator and the label.
    const auto& parts = spinner->contentView().subviews();
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(parts.size(), 4U);
    EXPECT_EQ(parts[0], spinner->background);
    EXPECT_EQ(parts[1], spinner->vibrancyView);
    EXPECT_EQ(parts[2], spinner->activityIndictor);
    EXPECT_EQ(parts[3], spinner->label);
    EXPECT_EQ(spinner->activityIndictor->style(), platform::ActivityIndicatorStyle::whiteLarge);
}

} // namespace
