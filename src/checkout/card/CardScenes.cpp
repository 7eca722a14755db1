/*
 * Ties two view controller classes to scene names in the storyboard named by
 * Constants::storyBoardName, so that a screen can be created from its name alone.
 */
#include "checkout/card/CardScenes.h"

#include "checkout/card/CardView.h"
#include "checkout/card/EMIPlanViewController.h"
#include "checkout/host/Constants.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void CardScenes::registerScenes()
{
    using platform::Storyboard;
    Storyboard::registerScene<CardView>(Constants::storyBoardName, "CardView");
    Storyboard::registerScene<EMIPlanViewController>(Constants::storyBoardName, "EMIPlanViewController");
}

} // namespace tarnwick
