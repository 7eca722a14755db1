/*
 * Binds four screen classes to names in one storyboard, so that they can be created by name.
 */
#include "checkout/session/SessionScenes.h"

#include "checkout/host/Constants.h"
#include "checkout/session/FeedbackViewController.h"
#include "checkout/session/KovViewController.h"
#include "checkout/session/WebPaymentViewController.h"
#include "checkout/session/sessionExpireView.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void SessionScenes::registerScenes()
{
    using platform::Storyboard;
    const std::string& board = Constants::storyBoardName;
    // The names are looked up as plain strings: TimeProgress asks for "sessionExpireView" and
    // pushes nothing if it gets no such screen, so a name must change on both sides together.
    Storyboard::registerScene<KovViewController>(board, "KovViewController");
    Storyboard::registerScene<WebPaymentViewController>(board, "WebPaymentViewController");
    Storyboard::registerScene<sessionExpireView>(board, "sessionExpireView");
    Storyboard::registerScene<FeedbackViewController>(board, "FeedbackViewController");
}

} // namespace tarnwick
