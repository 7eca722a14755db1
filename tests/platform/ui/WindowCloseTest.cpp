/*
 * Checks how closing a window consults the view controllers shown in it. The controllers of a test
 * write their names into one shared list, so the list gives the order of asking across them. A
 * controller that keeps the window open stores the completion it was handed, and the tests call it
 * later to see whether the window closes, or whether nothing happens once that window is gone.
 */
#include "UiTestFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarnwick::platform;
using tarnwick::platform::testing::UiTestFixture;

namespace {

// A controller that writes down that it was asked, keeps the window open when told to and keeps the
// way to close it.
class AskedController : public ViewController {
public:
    AskedController(std::string name, std::vector<std::string>& asked, bool keeps = false)
        : name_(std::move(name))
        , asked_(asked)
        , keeps_(keeps)
    {
    }
    bool shouldKeepWindowOpen(const Completion& closeWindow) override
    {
        asked_.push_back(name_);
        // Copied, because the tests call it long after this method has returned.
        closeWindow_ = closeWindow;
        return keeps_;
    }
    Completion closeWindow_;

private:
    std::string name_;
    std::vector<std::string>& asked_;
    bool keeps_;
};

class WindowCloseTest : public UiTestFixture {
protected:
    std::shared_ptr<AskedController> make(const std::string& name, bool keeps = false)
    {
        return std::make_shared<AskedController>(name, asked, keeps);
    }

    std::vector<std::string> asked;
};

TEST_F(WindowCloseTest, TheControllersShownAreAskedTopmostFirstAndNoneKeepsItOpen)
{
    const auto root = make("root");
    const auto presented = make("presented");
    const auto below = make("below");
    const auto top = make("top");
    const auto window = driver.show(root);
    root->present(presented, false);
    // The chain is root, then presented, then a stack holding below under top. Asking walks it
    // backwards, through the stack first and then down the presenters.
    auto stack = std::make_shared<NavigationController>(below);
    stack->pushViewController(top, false);
    presented->present(stack, false);

    window->performClose();
    EXPECT_EQ(asked, (std::vector<std::string> { "top", "below", "presented", "root" }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->widget()->isVisible());
}

TEST_F(WindowCloseTest, AControllerThatKeepsItOpenClosesItLaterWithoutBeingAskedAgain)
{
    const auto root = make("root");
    const auto keeper = make("keeper", true);
    const auto window = driver.show(root);
    root->present(keeper, false);

    window->performClose();
    // The first controller that keeps the window open ends the round, so root is not asked.
    EXPECT_EQ(asked, std::vector<std::string> { "keeper" });
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->widget()->isVisible());

    keeper->closeWindow_();
    EXPECT_EQ(asked, std::vector<std::string> { "keeper" });
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->widget()->isVisible());
}

TEST_F(WindowCloseTest, AWayToCloseAWindowThatIsGoneDoesNothing)
{
    const auto keeper = make("keeper", true);
    // Held weakly so that showing another window can release this one. The assertion below
    // confirms it is gone, without which the late call would prove nothing.
    std::weak_ptr<Window> first = driver.show(keeper);
    first.lock()->performClose();
    const auto other = driver.show(make("other"));
    ASSERT_TRUE(first.expired());
    keeper->closeWindow_();
    EXPECT_TRUE(other->isVisible());
}

} // namespace
