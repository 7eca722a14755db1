#pragma once

namespace tarnwick {

// Puts the coupon screen and the coupon details into the checkout's storyboard, each under its class
// name, with the coupon screen's two segues: "proceedToPay" to the mode chooser and "CouponDetailsSegue"
// to the details. Registering again is harmless.
class CouponScenes {
public:
    static void registerScenes();
};

} // namespace tarnwick
