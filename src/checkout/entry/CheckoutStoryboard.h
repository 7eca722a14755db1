#pragma once

namespace tarnwick {

// The library's storyboard "PayWithTarnwick": the scenes and nibs of every subsystem. The host entry
// registers them before it opens a checkout; later calls do nothing, so a test may register the
// storyboard first and then put a stand-in in place of one scene.
class CheckoutStoryboard {
public:
    static void registerScenes();
};

} // namespace tarnwick
