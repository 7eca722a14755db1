/*
 * Ties the scene name, a plain string, to the class, so renaming the class alone leaves lookups by
 * name unchanged.
 */
#include "checkout/savedcards/SavedCardsScenes.h"

#include "checkout/host/Constants.h"
#include "checkout/savedcards/SaveCardsViewController.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void SavedCardsScenes::registerScenes()
{
    platform::Storyboard::registerScene<SaveCardsViewController>(Constants::storyBoardName, "SaveCardsViewController");
}

} // namespace tarnwick
