#include "checkout/session/CheckoutClosing.h"

#include "checkout/session/CheckoutRootController.h"
#include "platform/ui/NavigationController.h"

namespace tarnwick {

void CheckoutClosing::dismissCheckout(const std::shared_ptr<platform::NavigationController>& checkout, bool animated)
{
    if (!checkout)
        return;
    // An ending under way keeps the checkout up, showing its wait, until its root closes it with the result.
    const auto& screens = checkout->viewControllers();
    const auto root = screens.empty() ? nullptr : std::dynamic_pointer_cast<CheckoutRootController>(screens.front());
    if (root && root->awaitsResult())
        return;
    const auto presenter = checkout->presentingViewController();
    // Asking the presenter when it no longer presents the checkout would dismiss the presenter itself.
    if (presenter && presenter->presentedViewController() == checkout)
        presenter->dismiss(animated);
}

void CheckoutClosing::dismissCheckout(const platform::ViewController& screen, bool animated)
{
    dismissCheckout(screen.navigationController(), animated);
}

} // namespace tarnwick
