#include "checkout/session/SessionScenes.h"

#include "checkout/host/Constants.h"
#include "checkout/session/sessionExpireView.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void SessionScenes::registerScenes()
{
    using platform::Storyboard;
    const std::string& board = Constants::storyBoardName;
    Storyboard::registerScene<sessionExpireView>(board, "sessionExpireView");
}

} // namespace tarnwick
