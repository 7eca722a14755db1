/*
 * Gathers the scene registrations of all the checkout's subsystems behind one call.
 */
#include "checkout/entry/CheckoutStoryboard.h"

#include "checkout/card/CardScenes.h"
#include "checkout/coupon/CouponScenes.h"
#include "checkout/discount/DiscountScenes.h"
#include "checkout/kit/KitScenes.h"
#include "checkout/modes/ModesScenes.h"
#include "checkout/savedcards/SavedCardsScenes.h"
#include "checkout/session/SessionScenes.h"
#include "checkout/upi/UPIScenes.h"

#include <mutex>

namespace tarnwick {

void CheckoutStoryboard::registerScenes()
{
    static std::once_flag registered;
    // A second thread arriving here waits until the first has run all eight registrations. If one
    // throws, the flag stays unset and the next call starts again from the first.
    std::call_once(registered, [] {
        KitScenes::registerScenes();
        SessionScenes::registerScenes();
        ModesScenes::registerScenes();
        CardScenes::registerScenes();
        DiscountScenes::registerScenes();
        UPIScenes::registerScenes();
        CouponScenes::registerScenes();
        SavedCardsScenes::registerScenes();
    });
}

} // namespace tarnwick
