#pragma once

namespace tarnwick {

// The discount list and the discount dialog in the checkout's storyboard.
class DiscountScenes {
public:
    static void registerScenes();
};

} // namespace tarnwick
