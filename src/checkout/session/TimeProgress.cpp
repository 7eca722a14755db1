/*
 * Runs the session countdown on one shared instance. setup() resets the state and queues a
 * repeating timer, whose ticks work out the remaining time from startDate and update both labels.
 * When the time is used up, the tick stops the timer and endSession() puts the expired screen on
 * the navigation controller. Freezing and stopping both invalidate the timer, but only a frozen
 * countdown can be resumed.
 */
#include "checkout/session/TimeProgress.h"

#include "checkout/host/Constants.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CheckoutViewController.h"
#include "checkout/session/CheckoutRootController.h"
#include "checkout/session/sessionExpireView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

using platform::Label;
using platform::Rect;

TimeProgress& TimeProgress::timeProgress()
{
    static TimeProgress instance;
    return instance;
}

void TimeProgress::setup(const std::shared_ptr<platform::NavigationController>& navigationControll, platform::Date date)
{
    TimeProgress& progress = timeProgress();
    // Has to come first: it drops the old timer and any creation still queued, and runTimmer()
    // does nothing while `timer` is set.
    progress.setTimerInvalidate();
    // Both counts are in seconds: a SessionTime of 15 gives 900.
    progress.count = 60 * Constants::SessionTime;
    progress.totalCount = 60 * Constants::SessionTime;
    progress.startDate = date;
    progress.navigationCtrl = navigationControll;

    progress.timerLabel = std::make_shared<Label>(Rect(0, 0, 40, 30));
    progress.timerLabel->setText("00:00");
    progress.timerLabel->setTextColor(color::timerLabelColor);
    progress.timerLabel->setTintColor(color::timerLabelColor);

    progress.NoInternetLabel = std::make_shared<Label>(Rect(10, 6, 40, 20));
    progress.NoInternetLabel->setTextColor(color::progressBarColor);
    progress.NoInternetLabel->setTextAlignment(platform::TextAlignment::center);
    progress.NoInternetLabel->setFont(platform::Font::systemFont(12));

    progress.runTimmer();
}

void TimeProgress::setTimerInvalidate()
{
    ++generation_;
    // Without this, a resumeTimer() after the stop would start the countdown again.
    frozen_ = false;
    if (timer) {
        timer->invalidate();
        timer = nullptr;
    }
}

void TimeProgress::freezeTimer()
{
    // Only a ticking countdown can be frozen, so one that has already expired is not revived by a
    // later resume.
    if (!timer || !timer->isValid())
        return;
    timer->invalidate();
    frozen_ = true;
}

void TimeProgress::resumeTimer()
{
    if (!frozen_)
        return;
    frozen_ = false;
    // freezeTimer() leaves the invalidated timer in place, and runTimmer() would take it for a
    // running one.
    timer = nullptr;
    runTimmer();
}

std::shared_ptr<Label> TimeProgress::getTimerLabel(const platform::View& view) const
{
    // In a view 320 wide the label starts at 255 and ends at 315, 5 short of the right edge.
    if (timerLabel)
        timerLabel->setFrame(Rect(view.frame().width() - 65, 17, 60, 30));
    return timerLabel;
}

std::shared_ptr<Label> TimeProgress::getNoInternetLabel(const platform::View& view) const
{
    if (NoInternetLabel)
        NoInternetLabel->setFrame(Rect(10, view.frame().height() - 80, view.frame().width() - 20, 20));
    return NoInternetLabel;
}

std::string TimeProgress::getRemainingTime(double count)
{
    // For 605 seconds this gives 605 / 60 = 10 and a rest of 5, so "10:5".
    const double remaining = std::max(count, 0.0);
    const auto minutes = static_cast<long long>(remaining / 60);
    const auto seconds = static_cast<long long>(std::fmod(remaining, 60));
    return std::to_string(minutes) + ":" + std::to_string(seconds);
}

bool TimeProgress::isConnectedToNetwork() const { return platform::Reachability::isConnectedToNetwork(); }

void TimeProgress::runTimmer()
{
    if (timer)
        return;
    platform::DispatchQueue::main().async([this, generation = generation_] {
        // A start or stop since the queuing has changed generation_, and of two creations queued
        // under the same generation the second finds `timer` set.
        if (generation != generation_ || timer)
            return;
        timer = platform::Timer::scheduledTimer(1.0, true, [this](platform::Timer&) { updateCounting(); });
    });
}

void TimeProgress::updateCounting()
{
    const std::int64_t elapsed = elapsedSeconds();
    // Whole minutes are compared, so with a SessionTime of 15 this stays true up to 959 seconds
    // and it is normally `count` that ends the session: the tick at 900 sets it to 0 and shows
    // "0:0", and the next tick ends. After a long suspension `count` is still the old positive
    // value, and this test ends the session at once from 960 seconds on.
    const bool withinSession = static_cast<double>(elapsed / 60) <= Constants::SessionTime;
    if (withinSession && count > 0) {
        count = totalCount - static_cast<double>(elapsed);
        timerLabel->setText(getRemainingTime(count));
    } else {
        // Stopped before the session ends, so that the expired screen is not pushed again a second
        // later.
        timer->invalidate();
        endSession();
    }
    NoInternetLabel->setText(isConnectedToNetwork() ? "" : stringConstants::noInternetLabelMessage);
}

void TimeProgress::endSession()
{
    const auto navigation = navigationCtrl.lock();
    const auto storyboard = platform::Storyboard::named(Constants::storyBoardName);
    if (!navigation || !storyboard)
        return;
    // Created before anything is withdrawn or dismissed: if the screen cannot be had, the checkout
    // is left as it was.
    auto expired = std::dynamic_pointer_cast<sessionExpireView>(storyboard->instantiateViewController("sessionExpireView"));
    if (!expired)
        return;
    // What the gateway may still decide is withdrawn now, a presented screen's request included.
    if (const auto follows = CheckoutRootController::followsOf(navigation))
        follows->sessionEnded();
    // Whatever is presented over the checkout (a dialog, a question) would hide the expired screen: it goes,
    // so that the customer sees why the checkout ends. A screen with a payment under way at the gateway
    // (a collect request) stays over it until it knows how that payment ends.
    if (const auto presented = navigation->presentedViewController()) {
        // Null for a presented controller that is no checkout screen, such as an alert, which is
        // then dismissed.
        const auto settling = std::dynamic_pointer_cast<CheckoutViewController>(presented);
        if (!settling || !settling->settleBeforeExpiry())
            navigation->dismiss(false);
    }
    // Pushed even when a settling screen stays on top, so it is already there when that screen
    // goes.
    navigation->pushViewController(expired, true);
}

std::int64_t TimeProgress::elapsedSeconds() const
{
    const double elapsed = platform::Date::now().timeIntervalSince(startDate);
    // Rounded down, so 12.9 counts as 12, and held at 0 when the clock reads earlier than the
    // start.
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(elapsed)));
}

} // namespace tarnwick
