/*
 * Ties each UPI screen class to its scene identifier in the checkout's storyboard. It has to run
 * before Pay is used, because `UPIView::btnPayAction` creates the collect screen by that
 * identifier.
 */
#include "checkout/upi/UPIScenes.h"

#include "checkout/host/Constants.h"
#include "checkout/upi/OlaView.h"
#include "checkout/upi/UPIPaymentView.h"
#include "checkout/upi/UPIView.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void UPIScenes::registerScenes()
{
    using platform::Storyboard;
    Storyboard::registerScene<UPIView>(Constants::storyBoardName, UPIView::sceneIdentifier);
    Storyboard::registerScene<OlaView>(Constants::storyBoardName, OlaView::sceneIdentifier);
    Storyboard::registerScene<UPIPaymentView>(Constants::storyBoardName, UPIPaymentView::sceneIdentifier);
}

} // namespace tarnwick
