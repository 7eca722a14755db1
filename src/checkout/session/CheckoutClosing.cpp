#include "checkout/session/CheckoutClosing.h"

#include "platform/ui/NavigationController.h"

namespace tarnwick {

void CheckoutClosing::dismissCheckout(const std::shared_ptr<platform::NavigationController>& checkout, bool animated)
{
    if (!checkout)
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
