/*
 * Reaches the follows through the bottom screen, so callers on one stack share one object; no
 * stack, an empty one or another root class gives null.
 */
#include "checkout/session/CheckoutRootController.h"

#include "platform/ui/NavigationController.h"

namespace tarnwick {

std::shared_ptr<PaymentFollows> CheckoutRootController::followsOf(
    const std::shared_ptr<platform::NavigationController>& checkout)
{
    if (!checkout || checkout->viewControllers().empty())
        return nullptr;
    const auto root = std::dynamic_pointer_cast<CheckoutRootController>(checkout->viewControllers().front());
    return root ? root->paymentFollows : nullptr;
}

} // namespace tarnwick
