#pragma once

#include "platform/dispatch/Date.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarnwick {

namespace platform {
    class Label;
    class NavigationController;
    class Timer;
    class View;
}

// The checkout session's countdown: one per process, restarted at each checkout. It ticks once a second
// on the main queue, shows the remaining time in its countdown label and a notice in its no-connection
// label while offline, and pushes the session-expired screen once the session length has passed since
// the start, after telling the checkout's payment follows and dismissing whatever was presented over the
// checkout unless it settles a payment first.
// Every tick measures from the start, so late ticks and a suspended process never shift it.
class TimeProgress {
public:
    static TimeProgress& timeProgress();

    // Restarts the countdown from the full session length, measured from `date`, with new labels; the
    // expired screen goes on `navigationControll` (held weakly: a closed checkout gets nothing pushed).
    static void setup(const std::shared_ptr<platform::NavigationController>& navigationControll, platform::Date date);

    // Stops the countdown for good and forgets the timer; nothing when none exists.
    void setTimerInvalidate();
    // Stops the ticks but keeps the countdown's start, so that resumeTimer() can carry on (the bank page
    // does this while the customer is with the bank).
    void freezeTimer();
    // Ticks again after freezeTimer(), measuring from the original start; nothing in any other state.
    void resumeTimer();

    // The countdown label placed at the top right of `view`; nothing before the first start.
    std::shared_ptr<platform::Label> getTimerLabel(const platform::View& view) const;
    // The no-connection label placed along the bottom of `view`; nothing before the first start.
    std::shared_ptr<platform::Label> getNoInternetLabel(const platform::View& view) const;

    // "minutes:seconds" without leading zeros ("14:59", "10:0", "0:9"); never negative.
    static std::string getRemainingTime(double count);
    bool isConnectedToNetwork() const;

    // The tick timer while it runs (also after the session ended, until the next start).
    std::shared_ptr<platform::Timer> timer;

private:
    TimeProgress() = default;

    void runTimmer();
    void updateCounting();
    void endSession();
    std::int64_t elapsedSeconds() const;

    std::shared_ptr<platform::Label> timerLabel;
    std::shared_ptr<platform::Label> NoInternetLabel;
    double count = 0;
    double totalCount = 0;
    std::weak_ptr<platform::NavigationController> navigationCtrl;
    platform::Date startDate;
    // Changes at every start and stop, so that a timer creation queued before it is dropped.
    std::uint64_t generation_ = 0;
    bool frozen_ = false;
};

} // namespace tarnwick
