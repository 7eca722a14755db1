/*
 * Pushes the next screen at once or on a later main-queue turn, with `isReady` as the gate for
 * both. The pending flag lives on the heap and is shared with the queued task, which can therefore
 * clear it even after this object is gone.
 */
#include "checkout/modes/ScreenHandOff.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/NavigationController.h"

namespace tarnwick {

bool ScreenHandOff::isReady(const platform::ViewController& from) const
{
    const auto navigation = from.navigationController();
    return !*pending_ && navigation && navigation->topViewController().get() == &from;
}

void ScreenHandOff::push(const platform::ViewController& from, std::shared_ptr<platform::ViewController> next)
{
    if (isReady(from))
        from.navigationController()->pushViewController(std::move(next), true);
}

void ScreenHandOff::pushLater(const platform::ViewController& from, std::shared_ptr<platform::ViewController> next)
{
    if (!isReady(from))
        return;
    *pending_ = true;
    // The weak reference keeps the queued task from prolonging the navigation controller's life;
    // if it is gone by then, `next` is simply not pushed.
    std::weak_ptr<platform::NavigationController> navigation = from.navigationController();
    platform::DispatchQueue::main().async([pending = pending_, navigation, next = std::move(next)] {
        *pending = false;
        if (const auto stack = navigation.lock())
            stack->pushViewController(next, true);
    });
}

} // namespace tarnwick
