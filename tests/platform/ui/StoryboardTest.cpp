/*
 * Tests making screens and views by name: scenes and segues registered under a board, and nibs
 * registered on their own. Two small controllers record what happens to them: Chooser counts its
 * awakenings and keeps what it is handed, and Coupons notes the segue and the state of the
 * destination during prepare. The fixture registers the scenes and the segue before each test and
 * removes them after it, since the registrations are static and would otherwise reach into other
 * tests.
 */
#include "UiTestFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Segue.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ScreenDriver;
using tarnwick::platform::testing::UiTestFixture;

namespace {

const std::string board = "StoryboardTestBoard";

class Chooser : public ViewController {
public:
    void awakeFromNib() override { ++awakenings; }
    int awakenings = 0;
    std::string handedOver;
};

class Coupons : public ViewController {
public:
    void prepare(Segue& segue, View* sender) override
    {
        preparedSegue = segue.identifier();
        preparedSender = sender;
        if (auto chooser = std::dynamic_pointer_cast<Chooser>(segue.destination())) {
            chooser->handedOver = "record";
            // Taken during the call, because afterwards the destination is pushed and the answer
            // would be different.
            destinationOnStackWhilePrepared = chooser->navigationController() != nullptr;
        }
    }
    std::string preparedSegue;
    View* preparedSender = nullptr;
    // Starts as true, so a prepare that never ran, or ran with another destination, cannot pass
    // for the expected false.
    bool destinationOnStackWhilePrepared = true;
};

class StoryboardTest : public UiTestFixture {
protected:
    StoryboardTest()
    {
        Storyboard::registerScene<Chooser>(board, "Chooser");
        Storyboard::registerScene<Coupons>(board, "Coupons");
        Storyboard::registerSegue(board, "proceed", "Chooser");
    }
    // One test removes "Chooser" itself, so unregistering has to put up with a name that is
    // already gone.
    ~StoryboardTest() override
    {
        Storyboard::unregisterScene(board, "Chooser");
        Storyboard::unregisterScene(board, "Coupons");
        Storyboard::unregisterSegue(board, "proceed");
    }
};

TEST_F(StoryboardTest, EachGetterCallAndEachInstantiationIsNew)
{
    const auto first = Storyboard::named(board);
    const auto second = Storyboard::named(board);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);

    const auto one = first->instantiateViewController("Chooser");
    const auto two = first->instantiateViewController("Chooser");
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    // Refers to the very object it was made from, not just to a board of the same name. Making the
    // controller wakes it once but leaves its view unloaded.
    EXPECT_EQ(one->storyboard(), first);
    EXPECT_FALSE(one->isViewLoaded());
    EXPECT_EQ(std::static_pointer_cast<Chooser>(one)->awakenings, 1);
}

TEST_F(StoryboardTest, UnknownNamesGiveNothingAndAMismatchedCastStops)
{
    EXPECT_EQ(Storyboard::named("NoSuchBoard"), nullptr);
    const auto storyboard = Storyboard::named(board);
    EXPECT_EQ(storyboard->instantiateViewController("NoSuchScene"), nullptr);
    // The scene exists and is made; it is the cast to the wrong class that gives null.
    EXPECT_EQ(std::dynamic_pointer_cast<Coupons>(storyboard->instantiateViewController("Chooser")), nullptr);
}

TEST_F(StoryboardTest, AReplacedSceneGivesTheNewClassAndAnUnregisteredOneNothing)
{
    Storyboard::registerScene<Coupons>(board, "Chooser");
    EXPECT_NE(std::dynamic_pointer_cast<Coupons>(Storyboard::named(board)->instantiateViewController("Chooser")), nullptr);
    Storyboard::unregisterScene(board, "Chooser");
    EXPECT_EQ(Storyboard::named(board)->instantiateViewController("Chooser"), nullptr);
}

TEST_F(StoryboardTest, ASegueMakesItsDestinationLetsTheSourcePrepareItThenPushesIt)
{
    const auto source = std::dynamic_pointer_cast<Coupons>(Storyboard::named(board)->instantiateViewController("Coupons"));
    ASSERT_NE(source, nullptr);
    // The source needs a navigation controller around it before the segue, as that is where the
    // destination is pushed: one controller before, two after.
    auto navigation = std::make_shared<NavigationController>(source);
    driver.show(navigation);
    auto button = std::make_shared<View>();

    source->performSegue("proceed", button.get());

    EXPECT_EQ(source->preparedSegue, "proceed");
    EXPECT_EQ(source->preparedSender, button.get());
    EXPECT_FALSE(source->destinationOnStackWhilePrepared);
    const auto chooser = std::dynamic_pointer_cast<Chooser>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->handedOver, "record");
    EXPECT_EQ(navigation->viewControllers().size(), 2U);

    // An unknown segue leaves the stack at two.
    source->performSegue("noSuchSegue", nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 2U);
}

TEST_F(StoryboardTest, NibsLoadFreshViewsOfTheirClassOrNothing)
{
    class Header : public View { };
    Nib::registerNib("Header", [] { return std::make_shared<Header>(); });
    Nib::registerNib("Plain", [] { return std::make_shared<View>(); });
    const auto first = Nib::load<Header>("Header");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, Nib::load<Header>("Header"));
    // "Plain" is registered but makes a bare View, so asking for a Header gives null, just as a
    // missing name does.
    EXPECT_EQ(Nib::load<Header>("Plain"), nullptr);
    EXPECT_EQ(Nib::load<Header>("Missing"), nullptr);
    // The fixture removes only scenes and segues, so the nibs are removed here.
    Nib::unregisterNib("Header");
    Nib::unregisterNib("Plain");
}

} // namespace
