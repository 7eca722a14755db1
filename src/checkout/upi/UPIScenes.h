#pragma once

namespace tarnwick {

// The UPI screens in the checkout's storyboard.
class UPIScenes {
public:
    static void registerScenes();
};

} // namespace tarnwick
