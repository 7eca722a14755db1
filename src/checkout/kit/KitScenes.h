#pragma once

namespace tarnwick {

// The interface kit's part of the checkout's storyboard and nibs: the scene "CustomAlertViewController"
// and the nib "TopContentView". Registering again replaces them with the same.
class KitScenes {
public:
    static void registerScenes();
};

} // namespace tarnwick
