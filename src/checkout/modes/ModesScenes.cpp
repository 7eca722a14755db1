/*
 * Ties three screen classes to names in the checkout's storyboard. PaymentOptionsView creates the
 * bank and issuer lists by these very strings, so a renamed scene must change there too, or its
 * tile opens nothing.
 */
#include "checkout/modes/ModesScenes.h"

#include "checkout/host/Constants.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/modes/WalletPinViewController.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void ModesScenes::registerScenes()
{
    using platform::Storyboard;
    const std::string& board = Constants::storyBoardName;
    Storyboard::registerScene<PaymentOptionsView>(board, "PaymentOptionsView");
    Storyboard::registerScene<ListOptionsView>(board, "ListOptionsView");
    Storyboard::registerScene<WalletPinViewController>(board, "WalletPinViewController");
}

} // namespace tarnwick
