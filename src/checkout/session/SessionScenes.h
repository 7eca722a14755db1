#pragma once

namespace tarnwick {

// Puts the checkout controller's screens into the checkout's storyboard: the root controller, the bank
// page, the session-expired screen and the cancellation-reason screen, each under its class name.
// Registering again is harmless.
class SessionScenes {
public:
    static void registerScenes();
};

} // namespace tarnwick
