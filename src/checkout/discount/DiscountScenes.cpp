#include "checkout/discount/DiscountScenes.h"

#include "checkout/discount/DiscountListViewController.h"
#include "checkout/discount/DiscountViewController.h"
#include "checkout/host/Constants.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void DiscountScenes::registerScenes()
{
    using platform::Storyboard;
    const std::string& board = Constants::storyBoardName;
    Storyboard::registerScene<DiscountListViewController>(board, DiscountListViewController::sceneIdentifier);
    Storyboard::registerScene<DiscountViewController>(board, DiscountViewController::sceneIdentifier);
}

} // namespace tarnwick
