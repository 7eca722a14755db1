/*
 * Runs the checkout's fifteen-minute countdown on virtual time and checks its label texts, the
 * pushing of the expired screen and the connection notice. setup only schedules the timer, so
 * start() also runs the queue; from then on, advancing the clock lets ticks write the label and,
 * past 900 s, end the session. Elapsed time counts from the date given to setup, not from the
 * number of ticks. The countdown is shared through timeProgress(), so TearDown stops it before it
 * can run on into the next test.
 */
#include "checkout/session/TimeProgress.h"

#include "checkout/kit/CheckoutViewController.h"
#include "checkout/session/SessionScenes.h"
#include "checkout/session/sessionExpireView.h"
#include "platform/dispatch/Date.h"
#include "platform/dispatch/Timer.h"
#include "platform/testing/FakeNetwork.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

    using platform::NavigationController;
    using platform::ViewController;

    // A screen presented over the checkout that has, or has not, something to settle at the session's end.
    class StandInSettling : public CheckoutViewController {
    public:
        explicit StandInSettling(bool settles)
            : settles_(settles)
        {
        }
        // Counts the questions, so that a test can tell being asked once from being asked at every
        // tick, and gives the answer fixed at construction.
        bool settleBeforeExpiry() override
        {
            ++asked;
            return settles_;
        }
        int asked = 0;

    private:
        bool settles_;
    };

    class TimeProgressTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            SessionScenes::registerScenes();
            screens.show(navigation);
        }
        void TearDown() override { progress().setTimerInvalidate(); }

        static TimeProgress& progress() { return TimeProgress::timeProgress(); }

        // Starts the countdown now and lets the timer be created.
        void start()
        {
            TimeProgress::setup(navigation, platform::Date::now());
            time->runUntilIdle();
        }
        std::string countdown() const
        {
            return progress().getTimerLabel(*navigation->view())->text().value_or("<none>");
        }
        // Looks through the whole stack by type, not just at its top, so an expired screen pushed
        // twice counts as 2.
        int expiredScreens() const
        {
            int count = 0;
            for (const auto& controller : navigation->viewControllers())
                count += std::dynamic_pointer_cast<sessionExpireView>(controller) != nullptr;
            return count;
        }

        // Declared first, so virtual time is in force before the other members are built and until
        // they are destroyed.
        platform::testing::VirtualTime time;
        platform::testing::FakeNetwork network;
        platform::testing::ScreenDriver screens;
        std::shared_ptr<NavigationController> navigation
            = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    };

    // The label holds "00:00" until the timer exists. After that, 1 s leaves 899 s, "14:59"; 300 s
    // leave 600 s, "10:0"; and 900 s leave "0:0" with the session still open. The tick at 901 s
    // pushes the expired screen and invalidates the timer, so another minute adds no second
    // screen.
    TEST_F(TimeProgressTest, CountsDownFromFifteenMinutesAndExpiresAtTheNextTick)
    {
        TimeProgress::setup(navigation, platform::Date::now());
        EXPECT_EQ(countdown(), "00:00");
        time->runUntilIdle();
        time->advance(1);
        EXPECT_EQ(countdown(), "14:59");
        time->advance(299);
        EXPECT_EQ(countdown(), "10:0");
        time->advance(600);
        EXPECT_EQ(countdown(), "0:0");
        EXPECT_EQ(expiredScreens(), 0);

        time->advance(1);
        EXPECT_EQ(expiredScreens(), 1);
        EXPECT_TRUE(std::dynamic_pointer_cast<sessionExpireView>(navigation->topViewController()));
        EXPECT_FALSE(progress().timer->isValid());
        time->advance(60);
        EXPECT_EQ(expiredScreens(), 1);
    }

    TEST_F(TimeProgressTest, ASuspendedProcessExpiresAtItsFirstTick)
    {
        // jumpForward moves the clock without running ticks, like a process that sleeps. The two
        // long sleeps matter because a comparison by time of day alone would see 24 h as no time
        // passed and 24 h and 60 s as one minute.
        for (const double sleep : { 16.0 * 60, 24.0 * 3600, 24.0 * 3600 + 60 }) {
            start();
            time->advance(5);
            time->jumpForward(sleep);
            EXPECT_EQ(expiredScreens(), 0) << sleep;
            time->advance(1);
            EXPECT_EQ(expiredScreens(), 1) << sleep;
            // Takes the expired screen off the stack, so that the next round counts from none
            // again.
            navigation->popToRootViewController(false);
        }
    }

    TEST_F(TimeProgressTest, ALateTickPastTheEndShowsZeroNotANegativeTime)
    {
        start();
        // 895 s leave "0:5". The jump of 7 s puts the overdue tick at 902 s, where 900 - 902 is
        // -2; it writes "0:0" and leaves the expired screen to the tick after it.
        time->advance(895);
        EXPECT_EQ(countdown(), "0:5");
        time->jumpForward(7);
        time->runUntilIdle();
        EXPECT_EQ(countdown(), "0:0");
        EXPECT_EQ(expiredScreens(), 0);
        time->advance(1);
        EXPECT_EQ(expiredScreens(), 1);
    }

    TEST_F(TimeProgressTest, RemainingTimeIsWrittenWithoutLeadingZeros)
    {
        // Minutes and seconds are written as plain numbers: 65 s is 1 minute and 5 seconds, "1:5",
        // not "01:05". A count below zero, here -4, is written like zero.
        const struct {
            double count;
            std::string text;
        } cases[] = { { 900, "15:0" }, { 899, "14:59" }, { 600, "10:0" }, { 65, "1:5" }, { 9, "0:9" }, { 0, "0:0" },
            { -4, "0:0" } };
        for (const auto& c : cases)
            EXPECT_EQ(TimeProgress::getRemainingTime(c.count), c.text) << c.count;
    }

    TEST_F(TimeProgressTest, StoppingEndsTheCountdownForGood)
    {
        start();
        time->advance(10);
        progress().setTimerInvalidate();
        EXPECT_EQ(progress().timer, nullptr);
        // Well past the 900 s, the label still shows the 890 s that were left at the stop, and no
        // expired screen has come.
        time->advance(2000);
        EXPECT_EQ(countdown(), "14:50");
        EXPECT_EQ(expiredScreens(), 0);
        // Stopping twice must do no harm, as TearDown stops the countdown again after tests that
        // have already done so.
        progress().setTimerInvalidate();
    }

    TEST_F(TimeProgressTest, AStopBeforeTheTimerExistsKeepsItFromStarting)
    {
        TimeProgress::setup(navigation, platform::Date::now());
        // The creation of the timer is still waiting in the queue here. The stop has to cancel
        // that too, or runUntilIdle would start a countdown nobody wants any more.
        progress().setTimerInvalidate();
        time->runUntilIdle();
        EXPECT_EQ(progress().timer, nullptr);
        time->advance(2000);
        EXPECT_EQ(expiredScreens(), 0);
    }

    TEST_F(TimeProgressTest, ASecondStartRestartsWithNewLabelsAndOneTimer)
    {
        start();
        time->advance(100);
        // Keeps hold of the first countdown's label, to show that a restart makes a new one and
        // leaves the old text alone: 100 s in, 800 s are left, "13:20".
        const auto oldLabel = progress().getTimerLabel(*navigation->view());
        TimeProgress::setup(navigation, platform::Date::now());
        // Two starts before the queue runs both ask for a timer, yet just one may come to life.
        TimeProgress::setup(navigation, platform::Date::now());
        time->runUntilIdle();
        time->advance(1);
        EXPECT_EQ(countdown(), "14:59");
        EXPECT_EQ(oldLabel->text(), "13:20");
        // A second live timer would end the session a second time.
        time->advance(905);
        EXPECT_EQ(expiredScreens(), 1);
    }

    // Freezing stops the label, not the session's clock. 10 s before, 100 s during and 1 s after
    // the freeze make 111 s, so 789 s are left, "13:9".
    TEST_F(TimeProgressTest, AFrozenCountdownResumesFromTheOriginalStart)
    {
        start();
        time->advance(10);
        progress().freezeTimer();
        time->advance(100);
        EXPECT_EQ(countdown(), "14:50");
        progress().resumeTimer();
        time->runUntilIdle();
        time->advance(1);
        EXPECT_EQ(countdown(), "13:9");
    }

    TEST_F(TimeProgressTest, AFrozenCountdownNeverExpires)
    {
        start();
        progress().freezeTimer();
        time->advance(3600);
        EXPECT_EQ(expiredScreens(), 0);
        // The hour spent frozen counts once the timer runs again, so the first second after
        // resuming ends the session.
        progress().resumeTimer();
        time->runUntilIdle();
        time->advance(1);
        EXPECT_EQ(expiredScreens(), 1);
    }

    // A collect screen, a discount dialog or a question over the checkout would hide why the checkout ends.
    TEST_F(TimeProgressTest, TheExpiredScreenIsWhatShowsAlsoWhenAScreenIsPresentedOverTheCheckout)
    {
        const struct {
            const char* name;
            bool withQuestion;
        } rows[] = { { "a screen", false }, { "a screen with a question over it", true } };
        for (const auto& row : rows) {
            start();
            const auto dialog = std::make_shared<ViewController>();
            dialog->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
            // Presented from the top screen but held by the navigation controller, which is why
            // the dialog's dismissal is checked there.
            navigation->topViewController()->present(dialog, false);
            if (row.withQuestion)
                dialog->present(std::make_shared<platform::AlertController>(
                                    "Apply?", "", platform::AlertControllerStyle::alert),
                    false);
            time->advance(901);
            EXPECT_EQ(navigation->presentedViewController(), nullptr) << row.name;
            EXPECT_EQ(dialog->presentedViewController(), nullptr) << row.name;
            EXPECT_EQ(expiredScreens(), 1) << row.name;
            EXPECT_TRUE(std::dynamic_pointer_cast<sessionExpireView>(platform::testing::ScreenDriver::visibleViewController()))
                << row.name;
            navigation->popToRootViewController(false);
        }
    }

    // A screen settling a payment stays over the expired screen, pushed beneath it; one that has nothing to
    // settle goes, so that the expired screen shows.
    TEST_F(TimeProgressTest, AScreenPresentedOverTheCheckoutIsAskedWhetherItSettlesAPaymentFirst)
    {
        for (const bool settles : { true, false }) {
            start();
            const auto screen = std::make_shared<StandInSettling>(settles);
            screen->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
            navigation->topViewController()->present(screen, false);
            // At 900 s the label has run out but the session has not ended, so the screen must not
            // have been asked yet. The question comes with the expiry at 901 s.
            time->advance(900);
            EXPECT_EQ(screen->asked, 0) << settles;
            time->advance(1);
            EXPECT_EQ(screen->asked, 1) << settles;
            EXPECT_EQ(expiredScreens(), 1) << settles;
            EXPECT_TRUE(std::dynamic_pointer_cast<sessionExpireView>(navigation->topViewController())) << settles;
            EXPECT_EQ(navigation->presentedViewController() == screen, settles) << settles;
            time->advance(60);
            EXPECT_EQ(screen->asked, 1) << settles;
            // A settling screen is still up at this point and has to go before the next round can
            // present its own.
            screen->dismiss(false);
            navigation->popToRootViewController(false);
            time->runUntilIdle();
        }
    }

    TEST_F(TimeProgressTest, AClosedCheckoutGetsNoExpiredScreen)
    {
        auto closing = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        std::weak_ptr<NavigationController> gone = closing;
        TimeProgress::setup(closing, platform::Date::now());
        // Drops the test's one strong reference before the timer is even created. If setup or the
        // timer kept the stack alive, the weak pointer would still hold it after the 901 s.
        closing.reset();
        time->runUntilIdle();
        time->advance(901);
        EXPECT_TRUE(gone.expired());
    }

    // The notice is brought up to date by the running countdown: within one second of a change it
    // shows the text or is emptied again.
    TEST_F(TimeProgressTest, TheNoticeFollowsTheConnection)
    {
        start();
        const auto notice = progress().getNoInternetLabel(*navigation->view());
        network.setReachable(false);
        time->advance(1);
        EXPECT_EQ(notice->text(), "Please check internet connectivity");
        network.setReachable(true);
        time->advance(1);
        EXPECT_EQ(notice->text(), "");
    }

    TEST_F(TimeProgressTest, LabelsArePlacedOnTheGivenView)
    {
        start();
        const auto view = std::make_shared<platform::View>(platform::Rect(0, 0, 375, 700));
        // On a view 375 wide, the timer label's x of 310 plus its width of 60 leaves 5 at the
        // right edge. The notice keeps 10 on both sides, so it is 355 wide, and starts 80 above
        // the bottom: 700 - 80 = 620.
        EXPECT_EQ(progress().getTimerLabel(*view)->frame(), platform::Rect(310, 17, 60, 30));
        EXPECT_EQ(progress().getNoInternetLabel(*view)->frame(), platform::Rect(10, 620, 355, 20));
    }

} // namespace
} // namespace tarnwick
