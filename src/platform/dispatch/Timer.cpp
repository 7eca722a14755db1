/*
 * Builds timers from single main-queue delays: each pending delay holds the timer, and a repeating
 * one schedules the next after firing. A queued delay cannot be cancelled, so after `invalidate`
 * it still arrives and finds `valid_` false.
 */
#include "platform/dispatch/Timer.h"

#include "platform/dispatch/DispatchQueue.h"

namespace tarnwick::platform {

Timer::Timer(double interval, bool repeats, Block block)
    : interval_(interval)
    , repeats_(repeats)
    , block_(std::move(block))
{
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block)
{
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(block)));
    timer->schedule();
    return timer;
}

void Timer::invalidate()
{
    valid_ = false;
    // The block may hold what holds this timer; dropping it breaks that cycle.
    block_ = nullptr;
}

void Timer::schedule()
{
    DispatchQueue::main().asyncAfter(interval_, [self = shared_from_this()] { self->fire(); });
}

void Timer::fire()
{
    if (!valid_) {
        return;
    }
    // The copy keeps the callable alive while it runs, since `invalidate`, called below or by the
    // block itself, clears `block_`.
    auto block = block_;
    if (!repeats_) {
        invalidate();
    }
    block(*this);
    if (repeats_ && valid_) {
        // The next interval starts once the block has returned, so the block's own running time
        // adds to the period.
        schedule();
    }
}

} // namespace tarnwick::platform
