#pragma once

namespace tarnwick {

// Puts the mode chooser, the bank list and the issuer list into the checkout's storyboard, each under its
// class name. Registering again is harmless.
class ModesScenes {
public:
    static void registerScenes();
};

} // namespace tarnwick
