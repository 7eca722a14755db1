#include "checkout/entry/CheckoutStoryboard.h"
#include "checkout/session/CheckoutRootController.h"
#include "checkout/host/Constants.h"
#include "checkout/host/boolConstant.h"
#include "checkout/host/color.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/Payment.h"
#include "platform/testing/ConsoleCapture.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using platform::Color;
using platform::ModalPresentationStyle;
using platform::NavigationController;
using platform::ViewController;

// Stands in for the checkout's root controller until the session screens exist.
class StandInRoot : public CheckoutRootController { };

// These tests compare only which callback object reaches the checkout, so a delivered result can
// be ignored.
class NoResults : public PayWithTarnwickCallback {
public:
    void KovCallback(const platform::Json&) override { }
};

class PayWithTarnwickTest : public testing::Test {
protected:
    void SetUp() override
    {
        CheckoutStoryboard::registerScenes();
        platform::Storyboard::registerScene<StandInRoot>(Constants::storyBoardName, "KovViewController");
        window_->setRootViewController(hostRoot_);
        window_->makeKeyAndVisible();
        // The order matters: TearDown and the tests read these by position, 0 for navigationColor,
        // 1 for barTintColor, 2 for white and 3 for timerLabelColor.
        saved_ = { color::navigationColor, color::barTintColor, color::white, color::timerLabelColor };
    }
    void TearDown() override
    {
        platform::Storyboard::unregisterScene(Constants::storyBoardName, "KovViewController");
        // Leaves no key window behind, which would otherwise decide where a later test's checkout
        // is presented.
        platform::Application::shared().reset();
        // Opening a checkout copies colours from this shared appearance, so a tint left here would
        // leak into the next test's colour table.
        platform::NavigationBar::appearance() = {};
        color::navigationColor = saved_[0];
        color::barTintColor = saved_[1];
        color::white = saved_[2];
        color::timerLabelColor = saved_[3];
    }

    // The checkout's navigation stack that `presenter` shows, and its root.
    static std::shared_ptr<StandInRoot> checkoutShownBy(const ViewController& presenter)
    {
        // The cast gives null both when nothing is presented and when something other than a
        // navigation stack is. A stack that holds more or fewer than one controller also counts as
        // no checkout.
        const auto navigation = std::dynamic_pointer_cast<NavigationController>(presenter.presentedViewController());
        if (!navigation || navigation->viewControllers().size() != 1)
            return nullptr;
        // Reports a wrong style against the calling test but still returns the root, so the
        // caller's own checks go on.
        EXPECT_EQ(navigation->modalPresentationStyle(), ModalPresentationStyle::fullScreen);
        return std::dynamic_pointer_cast<StandInRoot>(navigation->topViewController());
    }

    std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>();
    std::shared_ptr<ViewController> hostRoot_ = std::make_shared<ViewController>();
    std::shared_ptr<Payment> payment_ = std::make_shared<Payment>(std::map<std::string, std::string> {});
    std::vector<Color> saved_;
};

TEST_F(PayWithTarnwickTest, SetUpRegistersAndReplacesTheCallback)
{
    const auto first = std::make_shared<NoResults>();
    const auto second = std::make_shared<NoResults>();
    PayWithTarnwick::setUp(first);
    EXPECT_TRUE(PayWithTarnwick::initiliazed());
    PayWithTarnwick::setUp(second);
    EXPECT_TRUE(PayWithTarnwick::initiliazed());
    EXPECT_EQ(PayWithTarnwick::callBack(), second);

    // Opened only after the replacement, so the root must carry the second callback; holding the
    // first would mean the old one was kept.
    PayWithTarnwick::invokePaymentOptionsView(payment_, nullptr);
    const auto root = checkoutShownBy(*hostRoot_);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->kovCallBack, second);
    EXPECT_EQ(root->payment, payment_);
    EXPECT_TRUE(root->isModalInPresentation());
    EXPECT_FALSE(PayWithTarnwick::isNavigation());
    EXPECT_FALSE(boolConstant::isNavigation);
}

TEST_F(PayWithTarnwickTest, BranchAPresentsFromAPresentedHostScreen)
{
    const auto hostModal = std::make_shared<ViewController>();
    // Makes hostModal a presented screen, which is what lets the checkout be shown directly from
    // it rather than from the window's root.
    hostRoot_->present(hostModal, false);
    platform::testing::ConsoleCapture console;
    PayWithTarnwick::invokePaymentOptionsView(payment_, hostModal);
    // Compares the whole captured text, so any further line printed while opening fails the test
    // too.
    EXPECT_EQ(console.text(), "present\n");
    EXPECT_TRUE(checkoutShownBy(*hostModal));
    EXPECT_EQ(hostRoot_->modalPresentationStyle(), ModalPresentationStyle::fullScreen);
}

TEST_F(PayWithTarnwickTest, BranchBPresentsFromTheKeyWindowsRoot)
{
    const auto hostScreen = std::make_shared<ViewController>();
    const auto hostStack = std::make_shared<NavigationController>(hostScreen);
    // The window is already key from SetUp, so changing its root is enough. hostScreen sits inside
    // the stack and is not itself presented, so the stack has to present the checkout.
    window_->setRootViewController(hostStack);
    PayWithTarnwick::invokePaymentOptionsView(payment_, hostScreen);
    EXPECT_TRUE(checkoutShownBy(*hostStack));
    EXPECT_EQ(hostStack->modalPresentationStyle(), ModalPresentationStyle::fullScreen);
}

TEST_F(PayWithTarnwickTest, BranchCWithoutAScreenMakesTheRootPresentOverFullScreen)
{
    PayWithTarnwick::invokePaymentOptionsView(payment_, nullptr);
    EXPECT_TRUE(checkoutShownBy(*hostRoot_));
    // The style is the difference from the two branches above, where the host's root stays
    // fullScreen.
    EXPECT_EQ(hostRoot_->modalPresentationStyle(), ModalPresentationStyle::overFullScreen);
}

TEST_F(PayWithTarnwickTest, WithoutAKeyWindowTheCheckoutOpensInAWindowOfItsOwn)
{
    // Takes away the key window while window_ and its root live on, so the check on hostRoot_ can
    // show that the checkout did not fall back to them.
    platform::Application::shared().reset();
    // Set to true first, so that finding it false afterwards proves that opening the checkout
    // cleared it.
    boolConstant::isNavigation = true;
    PayWithTarnwick::invokePaymentOptionsView(payment_, nullptr);
    EXPECT_FALSE(hostRoot_->presentedViewController());
    const auto own = platform::Application::shared().keyWindow();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, window_);
    const auto root = checkoutShownBy(*own->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->payment, payment_);
    EXPECT_FALSE(boolConstant::isNavigation);
    // The fixture holds no reference to this extra window, so the checkout in it is dismissed
    // here.
    root->navigationController()->dismiss(false);
}

TEST_F(PayWithTarnwickTest, SceneOfAnotherClassOpensNothingAndChangesNothing)
{
    platform::Storyboard::registerScene<ViewController>(Constants::storyBoardName, "KovViewController");
    platform::NavigationBar::appearance().barTintColor = Color::rgba(1, 0, 0);
    boolConstant::isNavigation = true;
    PayWithTarnwick::invokePaymentOptionsView(payment_, nullptr);
    EXPECT_FALSE(hostRoot_->presentedViewController());
    EXPECT_TRUE(boolConstant::isNavigation);
    EXPECT_EQ(color::barTintColor, saved_[1]);
    EXPECT_EQ(hostRoot_->modalPresentationStyle(), ModalPresentationStyle::fullScreen);
    // TearDown does not restore this flag, so the test has to.
    boolConstant::isNavigation = false;
}

TEST_F(PayWithTarnwickTest, BarColoursAreCopiedWhenTheBarHasThem)
{
    const Color background = Color::rgba(0.1, 0.2, 0.3);
    const Color tint = Color::rgba(0.4, 0.5, 0.6);
    const Color title = Color::rgba(0.7, 0.8, 0.9);

    // Only the tint is set in this first round, so just barTintColor may change and the other
    // three must keep their saved values.
    platform::NavigationBar::appearance().barTintColor = tint;
    PayWithTarnwick::invokePaymentOptionsView(payment_, nullptr);
    EXPECT_EQ(color::barTintColor, tint);
    EXPECT_EQ(color::navigationColor, saved_[0]);
    EXPECT_EQ(color::white, saved_[2]);
    EXPECT_EQ(color::timerLabelColor, saved_[3]);

    // The open checkout has to go first, because a second one is dropped while another is showing.
    hostRoot_->dismiss(false);
    // The attribute is present but holds a string instead of a colour, so it must be passed over
    // and leave the title colour as it was.
    platform::NavigationBar::appearance().titleTextAttributes
        = platform::TextAttributes { { platform::TextAttributeKey::foregroundColor, std::string("not a colour") } };
    PayWithTarnwick::invokePaymentOptionsView(payment_, nullptr);
    EXPECT_EQ(color::white, saved_[2]);

    hostRoot_->dismiss(false);
    platform::NavigationBar::appearance().backgroundColor = background;
    platform::NavigationBar::appearance().titleTextAttributes
        = platform::TextAttributes { { platform::TextAttributeKey::foregroundColor, title } };
    PayWithTarnwick::invokePaymentOptionsView(payment_, nullptr);
    EXPECT_EQ(color::navigationColor, background);
    EXPECT_EQ(color::white, title);
    // One title colour feeds two entries, white and timerLabelColor.
    EXPECT_EQ(color::timerLabelColor, title);
}

} // namespace
} // namespace tarnwick
