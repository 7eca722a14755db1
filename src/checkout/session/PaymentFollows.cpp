/*
 * Keeps the follows in one list and passes each event on to those that run at that moment.
 * settle() stores a single continuation, and only changed() queues it, once the list has emptied,
 * so a follow that ends later has to be followed by a call of changed().
 */
#include "checkout/session/PaymentFollows.h"

#include "checkout/session/PaymentFollow.h"
#include "platform/dispatch/DispatchQueue.h"

#include <algorithm>
#include <utility>

namespace tarnwick {

void PaymentFollows::add(const std::shared_ptr<PaymentFollow>& follow)
{
    if (follow && std::find(follows_.begin(), follows_.end(), follow) == follows_.end())
        follows_.push_back(follow);
}

std::vector<std::shared_ptr<PaymentFollow>> PaymentFollows::running() const
{
    std::vector<std::shared_ptr<PaymentFollow>> found;
    std::copy_if(follows_.begin(), follows_.end(), std::back_inserter(found),
        [](const auto& follow) { return follow->running(); });
    return found;
}

bool PaymentFollows::anyRunning() const
{
    return std::any_of(follows_.begin(), follows_.end(), [](const auto& follow) { return follow->running(); });
}

void PaymentFollows::sessionEnded()
{
    // A copy: a follow may end, and so be let go, while it is told.
    for (const auto& follow : running())
        follow->sessionEnded();
}

void PaymentFollows::settle(std::function<void()> settled)
{
    // `settled` is dropped here, not called, so a caller must go on by itself when nothing runs.
    if (!anyRunning())
        return;
    // Stored before the follows are told, because one may end at once and reach changed() from
    // inside checkoutEnding().
    settled_ = std::move(settled);
    for (const auto& follow : running())
        follow->checkoutEnding();
    changed();
}

void PaymentFollows::changed()
{
    std::erase_if(follows_, [](const auto& follow) { return !follow->running(); });
    // The exchange empties settled_, so a second changed() cannot queue the continuation again.
    if (follows_.empty() && settled_)
        platform::DispatchQueue::main().async(std::exchange(settled_, {}));
}

void PaymentFollows::stop()
{
    // Cleared first, so that a follow calling changed() while it is stopped cannot set the waiting
    // ending going.
    settled_ = {};
    for (const auto& follow : running())
        follow->stop();
    follows_.clear();
}

std::string PaymentFollows::waitMessage() const
{
    const auto live = running();
    return live.empty() ? std::string() : live.front()->waitMessage();
}

} // namespace tarnwick
