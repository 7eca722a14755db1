#pragma once

namespace tarnwick {

// Puts the saved-card screen into the checkout's storyboard under its class name. Registering again is
// harmless.
class SavedCardsScenes {
public:
    static void registerScenes();
};

} // namespace tarnwick
