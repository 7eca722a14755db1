#pragma once

namespace tarnwick {

// Puts card entry and the EMI plans into the checkout's storyboard, each under its class name.
// Registering again is harmless.
class CardScenes {
public:
    static void registerScenes();
};

} // namespace tarnwick
