/*
 * Checks the order and timing of queued tasks and timers, and how a time difference splits into
 * calendar parts. The queue and timer tests create a VirtualTime before they post work or read the
 * date, then move its clock by hand, so hours pass without waiting. Tasks record what ran, and
 * when, into locals that the test compares afterwards.
 */
#include "platform/dispatch/Calendar.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/testing/VirtualDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnwick::platform;
using tarnwick::platform::testing::VirtualTime;

TEST(DispatchQueue, MainQueueRunsInPostingOrderAndNeverInline)
{
    VirtualTime time;
    std::vector<std::string> ran;
    DispatchQueue::main().async([&] {
        ran.push_back("a");
        // "b" is already queued when "a" runs, so both tasks posted from inside "a" come after it.
        // A zero delay earns no priority and no penalty: "after0" keeps its posting place ahead of
        // "c".
        DispatchQueue::main().asyncAfter(0, [&] { ran.push_back("after0"); });
        DispatchQueue::main().async([&] { ran.push_back("c"); });
    });
    DispatchQueue::main().async([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty());
    time->runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string> { "a", "b", "after0", "c" }));
}

TEST(DispatchQueue, DelayedTasksRunInTimeOrderAsTheClockAdvances)
{
    VirtualTime time;
    const Date start = Date::now();
    std::vector<std::pair<std::string, double>> ran;
    auto record = [&](std::string name) { ran.emplace_back(name, Date::now().timeIntervalSince(start)); };
    DispatchQueue::main().asyncAfter(3, [&] { record("3s"); });
    DispatchQueue::main().asyncAfter(1.5, [&] { record("1.5s"); });
    DispatchQueue::global().asyncAfter(2, [&] { record("global 2s"); });
    // At 2.9 the tasks due at 1.5 and 2 have run and the one due at 3 has not. Each sees its own
    // due time as the current date, not the 2.9 the clock is heading for.
    time->advance(2.9);
    ASSERT_EQ(ran.size(), 2U);
    EXPECT_EQ(ran[0], (std::pair<std::string, double> { "1.5s", 1.5 }));
    EXPECT_EQ(ran[1], (std::pair<std::string, double> { "global 2s", 2.0 }));
    time->advance(0.1);
    ASSERT_EQ(ran.size(), 3U);
    EXPECT_EQ(ran[2].first, "3s");
    EXPECT_EQ(time->pendingCount(), 0U);
}

TEST(Timer, RepeatingTimerOverFifteenMinutesTicksOncePerSecondUntilInvalidated)
{
    VirtualTime time;
    int ticks = 0;
    auto timer = Timer::scheduledTimer(1, true, [&](Timer& t) {
        if (++ticks == 900) {
            // Invalidates the timer from inside its own callback. The clock then has 2700 seconds
            // left to run, so a count of exactly 900 shows that no later tick slips through.
            t.invalidate();
        }
    });
    timer.reset(); // the queue keeps a valid timer alive
    time->advance(3600);
    EXPECT_EQ(ticks, 900);
    EXPECT_EQ(time->pendingCount(), 0U);
}

TEST(Timer, OneShotFiresOnceAndInvalidatedTimerNeverFires)
{
    VirtualTime time;
    int oneShot = 0;
    int cancelled = 0;
    auto once = Timer::scheduledTimer(0.5, false, [&](Timer&) { ++oneShot; });
    auto never = Timer::scheduledTimer(0.5, true, [&](Timer&) { ++cancelled; });
    never->invalidate();
    // A second invalidate must be harmless.
    never->invalidate();
    time->advance(10);
    EXPECT_EQ(oneShot, 1);
    EXPECT_FALSE(once->isValid());
    EXPECT_EQ(cancelled, 0);
}

TEST(Timer, SuspendedDeviceSeesOneLateTickAfterWaking)
{
    VirtualTime time;
    std::vector<double> tickTimes;
    const Date start = Date::now();
    auto timer = Timer::scheduledTimer(1, true, [&](Timer&) { tickTimes.push_back(Date::now().timeIntervalSince(start)); });
    time->advance(2);
    // The clock leaps a day past the ticks at 1 and 2 seconds. The overdue tick runs once, at 2 +
    // 86400 = 86402, and the other missed ticks are not made up.
    time->jumpForward(86400);
    time->runUntilIdle();
    ASSERT_EQ(tickTimes.size(), 3U);
    EXPECT_EQ(tickTimes[2], 86402.0);
    timer->invalidate();
}

TEST(Calendar, DifferenceSplitsElapsedTimeIntoComponents)
{
    struct Case {
        double seconds;
        DateComponents expected;
    };
    // Expected parts are day, hour, minute, second. 86400 + 3661 seconds is one of each, fractions
    // are dropped, and a negative span is cut toward zero with the sign on each part: -61 gives -1
    // minute and -1 second.
    const Case cases[] = {
        { 0, { 0, 0, 0, 0 } },
        { 59.9, { 0, 0, 0, 59 } },
        { 900, { 0, 0, 15, 0 } },
        { 86400 + 3661, { 1, 1, 1, 1 } },
        { -61, { 0, 0, -1, -1 } },
    };
    const Date from(1'700'000'000);
    for (const auto& c : cases) {
        const auto parts = Calendar::difference(from, from.addingTimeInterval(c.seconds));
        EXPECT_EQ(parts.day, c.expected.day) << c.seconds;
        EXPECT_EQ(parts.hour, c.expected.hour) << c.seconds;
        EXPECT_EQ(parts.minute, c.expected.minute) << c.seconds;
        EXPECT_EQ(parts.second, c.expected.second) << c.seconds;
    }
    // This moment falls in mid-January 2027, so no time zone offset can change the year.
    EXPECT_EQ(Calendar::year(Date(1'800'000'000)), 2027);
}
