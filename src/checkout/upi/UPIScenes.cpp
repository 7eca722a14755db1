#include "checkout/upi/UPIScenes.h"

#include "checkout/host/Constants.h"
#include "checkout/upi/UPIPaymentView.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void UPIScenes::registerScenes()
{
    platform::Storyboard::registerScene<UPIPaymentView>(Constants::storyBoardName, UPIPaymentView::sceneIdentifier);
}

} // namespace tarnwick
