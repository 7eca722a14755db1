/*
 * Drives the indicator, effect view, constraint, search bar and text view directly and checks the
 * state or the delegate calls that follow. Layout passes, typing and the search key come from
 * ControlDriver, while the text view is edited through its own methods. Two small delegates write
 * down what they are told, and the tests compare those records as whole lists, so a missing, extra
 * or reordered call fails.
 */
#include "platform/testing/ControlDriver.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextView.h"
#include "platform/ui/VisualEffectView.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ControlDriver;

namespace {

TEST(ActivityIndicatorView, HidesWhileStoppedAndIsFortyPointsInLargeStyles)
{
    auto indicator = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::whiteLarge);
    EXPECT_EQ(indicator->frame().size, (Size { 40, 40 }));
    EXPECT_EQ(indicator->color(), Color::white());
    EXPECT_TRUE(indicator->isHidden());
    indicator->startAnimating();
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_FALSE(indicator->isHidden());
    indicator->stopAnimating();
    EXPECT_TRUE(indicator->isHidden());
    // The indicator is already stopped here, so the flag has to take effect at once, without
    // another start or stop.
    indicator->setHidesWhenStopped(false);
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_EQ(ActivityIndicatorView(ActivityIndicatorStyle::gray).color(), Color::gray(0.5));
}

TEST(VisualEffectView, ContentFillsTheEffect)
{
    auto blur = std::make_shared<VisualEffectView>(VisualEffect::blur(BlurEffectStyle::light), Rect(0, 0, 200, 50));
    auto vibrancy = std::make_shared<VisualEffectView>(VisualEffect::vibrancy(*blur->effect()));
    blur->contentView().addSubview(vibrancy);
    EXPECT_EQ(vibrancy->effect()->kind, VisualEffect::Kind::vibrancy);
    // The content view was sized for a width of 200, so the 300 below can come only from following
    // this later frame.
    blur->setFrame(Rect(0, 0, 300, 50));
    ControlDriver::layout(*blur);
    EXPECT_EQ(blur->contentView().frame(), Rect(0, 0, 300, 50));
}

TEST(LayoutConstraint, ChangesReachTheScene)
{
    auto row = std::make_shared<View>(Rect(0, 0, 320, 121));
    LayoutConstraint height(121, "heightOfMonthCardView");
    // While active the row takes the constant, so 0 collapses it. Deactivating runs the handler
    // again and gives 121 although the constant is still 0.
    height.setChangeHandler([row](const LayoutConstraint& c) {
        row->setFrame(Rect(0, 0, 320, c.isActive() ? c.constant() : 121));
    });
    height.setConstant(0);
    EXPECT_EQ(row->frame().height(), 0);
    height.setActive(false);
    EXPECT_EQ(row->frame().height(), 121);
}

class SearchWatcher : public SearchBarDelegate {
public:
    void searchBarTextDidChange(SearchBar&, const std::string& text) override { texts.push_back(text); }
    void searchBarSearchButtonClicked(SearchBar&) override { ++searches; }
    std::vector<std::string> texts;
    int searches = 0;
};

TEST(SearchBar, TellsTheDelegateOfEachEditAndOfSearch)
{
    auto watcher = std::make_shared<SearchWatcher>();
    auto bar = std::make_shared<SearchBar>(Rect(0, 0, 320, 44));
    bar->setDelegate(watcher);
    // Text set from code is not reported, so neither call appears in the record. The second one
    // also empties the field, which is why typing starts at "h".
    bar->setText("from code");
    bar->setText("");
    EXPECT_EQ(ControlDriver::type(*bar, "hd"), 2);
    ControlDriver::deleteBackward(bar->searchTextField());
    ControlDriver::pressSearch(*bar);
    EXPECT_EQ(watcher->texts, (std::vector<std::string> { "h", "hd", "h" }));
    EXPECT_EQ(watcher->searches, 1);
    EXPECT_TRUE(bar->searchTextField().isFirstResponder());
    EXPECT_TRUE(bar->resignFirstResponder());
    EXPECT_FALSE(bar->searchTextField().isFirstResponder());
}

class Refusing : public TextViewDelegate {
public:
    // Asked before the edit is applied. An entry reads location+length:replacement, and "!" is the
    // one text refused.
    bool shouldChangeTextIn(TextView&, TextRange range, const std::string& text) override
    {
        asked.push_back(std::to_string(range.location) + "+" + std::to_string(range.length) + ":" + text);
        return text != "!";
    }
    void textViewDidChange(TextView&) override { ++changes; }
    std::vector<std::string> asked;
    int changes = 0;
};

TEST(TextView, EditsGoThroughTheDelegate)
{
    auto delegate = std::make_shared<Refusing>();
    auto view = std::make_shared<TextView>(Rect(0, 0, 200, 80));
    view->setDelegate(delegate);
    view->setText("ab");
    view->setSelectedRange(TextRange { 2, 0 });
    EXPECT_TRUE(view->insertText("c"));
    EXPECT_FALSE(view->insertText("!"));
    EXPECT_TRUE(view->deleteBackward());
    EXPECT_EQ(view->text(), "ab");
    // The refused "!" leaves "abc" with the caret at 3, so deleting backward asks to replace one
    // character at 2 with nothing. Neither setText nor the refusal counts as a change, which
    // leaves two.
    EXPECT_EQ(delegate->asked, (std::vector<std::string> { "2+0:c", "3+0:!", "2+1:" }));
    EXPECT_EQ(delegate->changes, 2);
}

} // namespace
