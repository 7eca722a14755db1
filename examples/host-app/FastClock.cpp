/*
 * Wraps a dispatcher, dividing delays and multiplying elapsed time by the same speed, while
 * undelayed tasks pass straight through. At speed 60 a task due in 900 seconds runs after 15 real
 * ones, when now() has advanced by 900.
 */
#include "FastClock.h"

namespace tarnwick::demo {

// `start_` reads `real_`, so `real_` must stay declared before it.
FastClock::FastClock(std::shared_ptr<platform::Dispatcher> real, double speed)
    : real_(std::move(real))
    , speed_(speed)
    , start_(real_->now())
{
}

void FastClock::postMain(platform::Task task) { real_->postMain(std::move(task)); }

void FastClock::postMainAfter(double seconds, platform::Task task) { real_->postMainAfter(seconds / speed_, std::move(task)); }

void FastClock::postBackground(platform::Task task) { real_->postBackground(std::move(task)); }

double FastClock::now() const { return start_ + (real_->now() - start_) * speed_; }

} // namespace tarnwick::demo
